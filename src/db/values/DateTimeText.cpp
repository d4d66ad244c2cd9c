/*
 * Reads ISO-8601 text from left to right into its parts, without allocating. Small readers each
 * check one piece and move a shared position past it, and the first mismatch rejects the whole
 * text. The third character decides between a time alone and a date, whose optional time goes
 * through the same time reader.
 */
#include "DateTimeText.h"

#include "CivilDays.h"

namespace db {
namespace {

// Reads exactly `count` digits at `position`.
bool ReadDigits(QByteArrayView text, qsizetype& position, int count, int& value) {
  // On failure the position stays where it was, though the value may already be overwritten.
  if (position + count > text.size()) return false;
  value = 0;
  for (int index = 0; index < count; ++index) {
    const char digit = text[position + index];
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
  }
  position += count;
  return true;
}

bool ReadSeparator(QByteArrayView text, qsizetype& position, char separator) {
  if (position >= text.size() || text[position] != separator) return false;
  ++position;
  return true;
}

// "HH:MM[:SS[.f...]]" up to the end of the text.
bool ReadTimeOfDay(QByteArrayView text, qsizetype position, DateTimeText& parts) {
  if (!ReadDigits(text, position, 2, parts.hour) || !ReadSeparator(text, position, ':') ||
      !ReadDigits(text, position, 2, parts.minute)) {
    return false;
  }
  if (position < text.size()) {
    if (!ReadSeparator(text, position, ':') || !ReadDigits(text, position, 2, parts.second)) {
      return false;
    }
    parts.hasSeconds = true;
    if (position < text.size() && text[position] == '.') {
      const qsizetype digitsStart = ++position;
      while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
      // A point needs at least one digit after it, so "12:30:05." is rejected.
      if (position == digitsStart) return false;
      // A view into the caller's text, valid only as long as those bytes are.
      parts.fraction = text.sliced(digitsStart, position - digitsStart);
    }
  }
  parts.hasTime = true;
  // Text left over after the time fails here, as do 24:00 and a leap second of 60.
  return position == text.size() && parts.hour <= 23 && parts.minute <= 59 && parts.second <= 59;
}

}  // namespace

std::optional<DateTimeText> ReadDateTimeText(QByteArrayView text) {
  DateTimeText parts;
  // A date has a digit in this place, so a colon can only mean a time alone.
  if (text.size() >= 3 && text[2] == ':') {
    if (!ReadTimeOfDay(text, 0, parts)) return std::nullopt;
    return parts;
  }
  qsizetype position = 0;
  if (!ReadDigits(text, position, 4, parts.year) || !ReadSeparator(text, position, '-') ||
      !ReadDigits(text, position, 2, parts.month) || !ReadSeparator(text, position, '-') ||
      !ReadDigits(text, position, 2, parts.day)) {
    return std::nullopt;
  }
  // The month is checked first because DaysInMonth() uses it as a table index.
  if (parts.month < 1 || parts.month > 12 || parts.day < 1 ||
      parts.day > DaysInMonth(parts.year, parts.month)) {
    return std::nullopt;
  }
  parts.hasDate = true;
  if (position == text.size()) return parts;
  parts.timeSeparator = text[position];
  if (parts.timeSeparator != ' ' && parts.timeSeparator != 'T') return std::nullopt;
  if (!ReadTimeOfDay(text, position + 1, parts)) return std::nullopt;
  return parts;
}

}  // namespace db
