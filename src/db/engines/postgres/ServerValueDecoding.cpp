/*
 * Decodes the text form of the server's values into the cells the row store keeps.
 * DecodeServerText passes columns with text storage through unchanged and gives the rest to
 * DecodeNumber, which parses by column type. A number that cannot be parsed or does not fit is
 * kept as its text, so a cell in a number column may hold text.
 */
#include <charconv>
#include <limits>

#include "ServerValues.h"

namespace db::postgres {
namespace {

// Succeeds only when the whole text is one number in range: "12x", an empty text or an overflow
// gives none.
template <typename Number>
std::optional<Number> ParseNumber(QByteArrayView text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// The server writes infinities and NaN in words of its own.
std::optional<double> ParseFloat(QByteArrayView text, bool single) {
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (single) {
    // Parsed as float and then widened, so "0.1" gives the float nearest to it and not the double
    // nearest to 0.1.
    const std::optional<float> value = ParseNumber<float>(text);
    return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
  }
  return ParseNumber<double>(text);
}

// "-12.34567" as ten-thousandths, rounded half away from zero as the server rounds; none when it
// does not fit.
std::optional<qint64> ParseTenThousandths(QByteArrayView text) {
  qsizetype position = 0;
  const bool negative = !text.isEmpty() && text.at(0) == '-';
  if (negative) ++position;
  qint64 value = 0;
  int fractionDigits = -1;  // -1 before the point
  bool roundUp = false;
  bool anyDigit = false;
  for (; position < text.size(); ++position) {
    const char character = text.at(position);
    if (character == '.' && fractionDigits < 0) {
      fractionDigits = 0;
      continue;
    }
    if (character < '0' || character > '9') return std::nullopt;
    anyDigit = true;
    // For "-12.34567" the value stands at 123456 here; the fifth digit, 7, sets roundUp, and the
    // result is -123457. Later digits are checked but change nothing.
    if (fractionDigits >= 4) {
      if (fractionDigits == 4) roundUp = character >= '5';
      ++fractionDigits;
      continue;
    }
    // Leaves room for one more digit up to 9, and for the step up by rounding: the largest value
    // the loop can build is 9223372036854775799.
    if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (character - '0');
    if (fractionDigits >= 0) ++fractionDigits;
  }
  if (!anyDigit) return std::nullopt;
  // Pads to four fraction digits: "7.5" is 75 with one digit, so three rounds make it 75000. A
  // number without a point takes four rounds.
  for (int digits = std::max(fractionDigits, 0); digits < 4; ++digits) {
    if (value > std::numeric_limits<qint64>::max() / 10) return std::nullopt;
    value *= 10;
  }
  if (roundUp) ++value;
  return negative ? -value : value;
}

StoredCell DecodeNumber(QByteArrayView text, const ServerColumn& column) {
  switch (column.type) {
    case ColumnType::BCD:
      if (const std::optional<qint64> value = ParseTenThousandths(text)) {
        return StoredCell::Integer(*value);
      }
      break;
    case ColumnType::Single:
    case ColumnType::Float:
      if (const std::optional<double> value = ParseFloat(text, column.type == ColumnType::Single)) {
        return StoredCell::Real(*value);
      }
      break;
    case ColumnType::DateTime:
      return DecodeServerDateTime(text, column.serverType);
    default:
      if (const std::optional<qint64> value = ParseNumber<qint64>(text)) {
        return StoredCell::Integer(*value);
      }
      break;
  }
  // Reached when parsing failed, as for a numeric "NaN", so that the value is still kept.
  return StoredCell::Utf8(text);
}

}  // namespace

ServerRowReader::ServerRowReader(const std::vector<ServerColumn>& columns) : columns_(columns) {
  // Adds 1 for each column that PlaceExactTexts gave a store column, so it has to run before the
  // reader is made.
  for (const ServerColumn& column : columns) exactTextCount_ += column.exactTextColumn >= 0;
  exactTexts_.resize(exactTextCount_);
}

StoredCell DecodeServerText(QByteArrayView text, const ServerColumn& column) {
  if (ServerStorageFor(column.type) == RowStore::Storage::Text) return StoredCell::Utf8(text);
  return DecodeNumber(text, column);
}

}  // namespace db::postgres
