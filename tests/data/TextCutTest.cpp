// A text written to a WideString field is cut to Size UTF-16 units without ever splitting a
// character, and the database gets valid UTF-8 only.

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct TextCutCase {
  const char* name;
  QString typed;  // into the customer code, whose Size is 5
  QString kept;
};

class TextCutTest : public EngineCaseOrderDataTest<TextCutCase> {};

TEST_P(TextCutTest, KeepsWholeCharactersAndWritesValidUtf8) {
  addOrders(1);
  data::TADOTable& table = openOrders();
  table.Edit();

  components().customerCode->SetText(testCase().typed);
  EXPECT_EQ(components().customerCode->Text(), testCase().kept);
  table.Post();

  // The bytes stored, compared with the UTF-8 of what was kept.
  const PerEngine storedBytes{
      "SELECT hex(客戶編號) FROM 訂貨主檔",
      "SELECT upper(encode(convert_to(客戶編號, 'UTF8'), 'hex')) FROM 訂貨主檔"};
  EXPECT_EQ(database.text(storedBytes.on(database.engine())),
            QString::fromLatin1(testCase().kept.toUtf8().toHex().toUpper()));
}

const QChar highSurrogate(0xD840);
const QChar lowSurrogate(0xDC00);

const TextCutCase textCutCases[] = {
    {"cut_would_split_the_third_pair", QStringLiteral("𠀀𠀁𠀂"), QStringLiteral("𠀀𠀁")},
    {"pairs_that_fill_the_size", QStringLiteral("a𠀀𠀁b"), QStringLiteral("a𠀀𠀁")},
    {"pair_after_the_size", QStringLiteral("abcde𠀀"), QStringLiteral("abcde")},
    {"pair_starting_at_the_last_unit", QStringLiteral("abcd𠀀"), QStringLiteral("abcd")},
    {"lone_high_surrogate", QStringLiteral("ab") + highSurrogate + QStringLiteral("c"),
     QStringLiteral("ab\uFFFDc")},
    {"lone_low_surrogate", lowSurrogate + QStringLiteral("x"), QStringLiteral("\uFFFDx")},
};

ON_EVERY_ENGINE_FOR_EACH(TextCutTest, testing::ValuesIn(textCutCases));

}  // namespace
