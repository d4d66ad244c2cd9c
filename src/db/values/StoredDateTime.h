#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "CivilDays.h"

namespace db {

// Dates are stored as ISO-8601 text and held in memory as day numbers (see CivilDays.h).

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS" with optional fractional seconds ("T"
// may stand for the blank), or a time of day alone ("HH:MM[:SS]", on day 0). Nothing else: other
// text gives no value. Hand-written because a whole table of dates is decoded at every open.
std::optional<double> ParseStoredDateTime(QByteArrayView text);

// "YYYY-MM-DD HH:MM:SS", rounded to the nearest second; nothing for a value that is not a number
// or whose year has no four digits, since the text form could not be read back.
std::optional<QString> FormatStoredDateTime(double days);

}  // namespace db
