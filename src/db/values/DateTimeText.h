#pragma once

#include <QByteArrayView>
#include <optional>

namespace db {

// The parts of a date and time written as ISO-8601 text: "YYYY-MM-DD", "YYYY-MM-DD HH:MM",
// "YYYY-MM-DD HH:MM:SS" with optional fractional seconds ("T" may stand for the blank), or a time
// of day alone ("HH:MM[:SS[.f...]]"). Each engine reads its dates through this one reader and
// then holds the parts to the forms it accepts.
struct DateTimeText {
  bool hasDate = false;
  int year = 0;
  int month = 0;
  int day = 0;
  bool hasTime = false;
  char timeSeparator = '\0';  // ' ' or 'T' between the date and the time; none without a date
  int hour = 0;
  int minute = 0;
  bool hasSeconds = false;
  int second = 0;
  QByteArrayView fraction;  // the digits after the seconds' point, empty when there is none
};

// The parts of `text`, checked for a real calendar day and time of day; none for any other text.
std::optional<DateTimeText> ReadDateTimeText(QByteArrayView text);

}  // namespace db
