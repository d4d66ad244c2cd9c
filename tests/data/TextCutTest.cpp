// A text written to a WideString field is cut to Size UTF-16 units without ever splitting a
// character, and the file gets valid UTF-8 only.

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct TextCutCase {
  const char* name;
  QString typed;  // into the customer code, whose Size is 5
  QString kept;
};

class TextCutTest : public OrderDataTest, public testing::WithParamInterface<TextCutCase> {};

TEST_P(TextCutTest, KeepsWholeCharactersAndWritesValidUtf8) {
  addOrders(1);
  data::TADOTable& table = openOrders();
  table.Edit();

  components().customerCode->SetText(GetParam().typed);
  EXPECT_EQ(components().customerCode->Text(), GetParam().kept);
  table.Post();

  // The bytes in the file, compared with the UTF-8 of what was kept.
  EXPECT_EQ(database.text(QStringLiteral("SELECT hex(客戶編號) FROM 訂貨主檔")),
            QString::fromLatin1(GetParam().kept.toUtf8().toHex().toUpper()));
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

INSTANTIATE_TEST_SUITE_P(Cuts, TextCutTest, testing::ValuesIn(textCutCases), CaseName());

}  // namespace
