/*
 * Stores chosen bytes as a text value, reads them back through a cursor and compares the result
 * with what Qt's own decoder makes of the same bytes. No expected text is written by hand, so a
 * new case needs only a name and its bytes in hex.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringDecoder>

#include "TestDatabase.h"

namespace {

// Bytes of a text column as another tool may have written them.
struct TextBytesCase {
  const char* name;
  const char* hex;
};

class ReadTextBytes : public testing::TestWithParam<TextBytesCase> {};

// Whatever the bytes, a text reads as Qt's UTF-8 decoder reads it: every valid character kept,
// each invalid sequence shown as U+FFFD, a leading byte order mark kept as a character.
TEST_P(ReadTextBytes, ReadAsQtsDecoderReadsThem) {
  TestDatabase database;
  // CAST relabels the blob as text without checking or changing its bytes, so invalid UTF-8 gets
  // into the column. The second row shows that a broken text does not disturb the one after it.
  database.execute(QStringLiteral("CREATE TABLE t (v TEXT);"
                                  "INSERT INTO t VALUES (CAST(X'%1' AS TEXT)), ('after')")
                       .arg(QString::fromLatin1(GetParam().hex)));
  // The connection is a temporary that ends with this statement; the cursor is read after it.
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  ASSERT_EQ(cursor->rowCount(), 2);
  // Stateless makes a sequence cut off at the end count as invalid at once, instead of waiting for
  // more input.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  const QString expected = decoder(QByteArray::fromHex(GetParam().hex));
  EXPECT_EQ(cursor->value(0, 0).text.toString(), expected);
  EXPECT_EQ(cursor->value(1, 0).text.toString(), QStringLiteral("after"));
}

// Several cases put a valid character after the bad bytes, to show that decoding resumes at the
// right place: 41 80 E4B8AD must give A, U+FFFD and 中. The limits are here too: EDA080 would be
// U+D800, a surrogate, and F4908080 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Bytes, ReadTextBytes,
                         testing::Values(TextBytesCase{"ascii", "56494E4554"},
                                         TextBytesCase{"chinese", "E999B3E5B08FE6988E"},
                                         TextBytesCase{"two_byte_latin", "43C3A9736172"},
                                         TextBytesCase{"four_byte_character", "41F09F9880E4B8AD"},
                                         TextBytesCase{"lone_continuation_byte", "4180E4B8AD"},
                                         TextBytesCase{"cut_three_byte_character", "41E4B8"},
                                         TextBytesCase{"bad_second_byte", "E441AD42"},
                                         TextBytesCase{"overlong_two_bytes", "C0AF41"},
                                         TextBytesCase{"overlong_three_bytes", "E080AF41"},
                                         TextBytesCase{"encoded_surrogate", "EDA08041"},
                                         TextBytesCase{"noncharacter_ffff", "41EFBFBF42"},
                                         TextBytesCase{"noncharacter_fdd0", "EFB79041"},
                                         TextBytesCase{"leading_byte_order_mark", "EFBBBF41"},
                                         TextBytesCase{"inner_byte_order_mark", "41EFBBBF42"},
                                         TextBytesCase{"beyond_unicode", "F4908080"},
                                         TextBytesCase{"invalid_lead_byte", "FF41"}),
                         CaseName());

}  // namespace
