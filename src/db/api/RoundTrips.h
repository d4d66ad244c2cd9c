#pragma once

#include <cstdint>

namespace db {

// Requests this process has sent to a database server and waited for the answer of, connecting
// not included; the embedded engine makes none. A request's cost over a slow link is mostly its
// round trip, so tests hold an action to the number it makes.
std::int64_t RoundTrips();

// Counts one request; called by an engine where it waits for an answer.
void CountRoundTrip();

}  // namespace db
