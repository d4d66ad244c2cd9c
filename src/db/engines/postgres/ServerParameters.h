#pragma once

#include <vector>

#include "ServerStatement.h"
#include "db/api/Connection.h"

namespace db::postgres {

// The parameters of a command as the server takes them: integers as int4 or int8, floats as
// float8, dates as timestamps, text and unknown kinds for the server to infer. Markers beyond the
// parameters given are null.
std::vector<ServerValue> ServerParameters(const std::vector<CommandParameter>& parameters,
                                          int markerCount);

}  // namespace db::postgres
