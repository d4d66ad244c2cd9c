// A table is opened for the columns its fields bind: those are read, with the key that writes rows
// back, in the table's order; the others are never read, and a change written back leaves them as
// they were. On every engine.
#include <ostream>

#include "EngineDatabase.h"
#include "EveryEngine.h"
#include "GoogleTestSupport.h"
#include "TestDatabase.h"

namespace {

struct OpenedColumnsCase {
  std::string name;
  QStringList named;
  QStringList read;
  // The second item's column changed through the cursor, and that item as stored afterwards.
  QString changed;
  QVariant value;
  QString storedAfter;
  friend void PrintTo(const OpenedColumnsCase& opened, std::ostream* out) { *out << opened.name; }
};

const QStringList kEveryColumn{"code", "amount", "k", "note"};

class OpenedColumns : public testing::TestWithParam<std::tuple<Engine, OpenedColumnsCase>> {
 protected:
  void SetUp() override {
    database_ = MakeEngineDatabase(engine());
    using namespace engine_types;
    // The key is not the first column: the columns read keep the table's order.
    database_->execute(QStringLiteral("CREATE TABLE items (code %1, amount %2, k %2 PRIMARY KEY, "
                                      "note %3);"
                                      "INSERT INTO items VALUES ('abc', 7, 1, 'first'), "
                                      "('def', 8, 2, 'second')")
                           .arg(Text(8).on(engine()), kInteger.on(engine()), kMemo.on(engine())));
    connection_ = database_->connect();
  }
  Engine engine() const { return std::get<0>(GetParam()); }
  const OpenedColumnsCase& opened() const { return std::get<1>(GetParam()); }

  std::unique_ptr<EngineDatabase> database_;
  std::unique_ptr<db::Connection> connection_;
};

TEST_P(OpenedColumns, AreTheNamedAndTheKeyAndAChangeLeavesTheOthersAsTheyWere) {
  const std::unique_ptr<db::Cursor> items =
      connection_->openTable(QStringLiteral("items"), opened().named);
  items->waitForEveryRow();
  QStringList read;
  for (const db::ColumnDescription& column : items->columns()) read.append(column.name);
  ASSERT_EQ(read, opened().read);

  items->updateRow(1, {{static_cast<int>(read.indexOf(opened().changed)), opened().value}});
  EXPECT_EQ(database_->queryText(
                QStringLiteral("SELECT code || ' ' || amount || ' ' || k || ' ' || note FROM items "
                               "WHERE code = 'def' OR amount = 9")),
            opened().storedAfter);
}

ON_EVERY_ENGINE_FOR_EACH(
    OpenedColumns,
    testing::Values(
        OpenedColumnsCase{"NamesInAnotherCaseAndOrder",
                          {"AMOUNT", "Code"},
                          {"code", "amount", "k"},
                          "amount",
                          9,
                          "def 9 2 second"},
        OpenedColumnsCase{"ANameTheTableLacksLeftOut",
                          {"note", "missing"},
                          {"k", "note"},
                          "note",
                          QStringLiteral("changed"),
                          "def 8 2 changed"},
        OpenedColumnsCase{"TheKeyAlone", {"k"}, {"k"}, "k", 5, "def 8 5 second"},
        OpenedColumnsCase{
            "NoneOfItsColumnsNamed", {"missing"}, kEveryColumn, "amount", 9, "def 9 2 second"},
        OpenedColumnsCase{"NothingNamed", {}, kEveryColumn, "amount", 9, "def 9 2 second"}));

}  // namespace
