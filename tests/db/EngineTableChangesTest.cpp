// Another program changes the columns of the orders table while this program has it open: each
// value must stay under its own heading, and a column that has gone must fail the read with the
// engine's message instead. On every engine; the server's own cases are in
// ServerTableChangesTest.cpp.
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <limits>
#include <ostream>

#include "EngineDatabase.h"
#include "EveryEngine.h"
#include "GoogleTestSupport.h"
#include "TestDatabase.h"

namespace {

// Column positions of the orders table below: the receiver has columns to its right, which a
// fetch reading by position would shift one place to the left once it is dropped.
enum OrderColumn { kNumber, kCustomer, kReceiver, kAddress, kCity, kFreight };

const QStringList kRowsAtOpen{"1|VINET|陳小明|光復路1號|台北|323800",
                              "2|TOMSP|林美玲|中山路2號|台中|116100",
                              "3|HANAR|王大同|民生路3號|高雄|658300"};

class TableChangeFixture {
 protected:
  void open(Engine engine) {
    database_ = MakeEngineDatabase(engine);
    using namespace engine_types;
    database_->execute(
        QStringLiteral("CREATE TABLE 訂貨主檔 (訂單號碼 %1 PRIMARY KEY, 客戶編號 %2, 收貨人 %3, "
                       "送貨地址 %4, 送貨城市 %5, 運費 %6);"
                       "INSERT INTO 訂貨主檔 VALUES (1, 'VINET', '陳小明', '光復路1號', '台北', "
                       "32.38), (2, 'TOMSP', '林美玲', '中山路2號', '台中', 11.61), "
                       "(3, 'HANAR', '王大同', '民生路3號', '高雄', 65.83)")
            .arg(kInteger.on(engine), Text(5).on(engine), Text(40).on(engine), Text(60).on(engine),
                 Text(15).on(engine), kCurrency.on(engine)));
    connection_ = database_->connect();
    orders_ = connection_->openTable(QStringLiteral("訂貨主檔"));
  }

  // Every row the cursor holds once its fetch has ended, a value of each column in turn.
  QStringList rows() {
    orders_->waitForEveryRow();
    QStringList rows;
    for (int row = 0; row < orders_->rowCount(); ++row) {
      QStringList values;
      for (int column = 0; column < static_cast<int>(orders_->columns().size()); ++column) {
        const db::CellValue value = orders_->value(row, column);
        values.append(value.kind == db::CellValue::Kind::Text ? value.text.toString()
                                                              : QString::number(value.integer));
      }
      rows.append(values.join(u'|'));
    }
    return rows;
  }
  static QStringList headingsOf(const db::Cursor& cursor) {
    QStringList names;
    for (const db::ColumnDescription& column : cursor.columns()) names.append(column.name);
    return names;
  }
  QStringList headings() const { return headingsOf(*orders_); }
  // The second order as the database holds it, by column name.
  QString storedOrder2() {
    return database_->queryText(
        QStringLiteral("SELECT 客戶編號 || '|' || 送貨城市 FROM 訂貨主檔 WHERE 訂單號碼 = 2"));
  }

  std::unique_ptr<EngineDatabase> database_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> orders_;
};

// A case of another program's change, on one engine.
template <typename Case>
class TableChangeTest : public TableChangeFixture,
                        public testing::TestWithParam<std::tuple<Engine, Case>> {
 protected:
  void SetUp() override { open(engine()); }
  Engine engine() const { return std::get<0>(this->GetParam()); }
  const Case& tableChange() const { return std::get<1>(this->GetParam()); }
};

const QStringList kHeadingsAtOpen{"訂單號碼", "客戶編號", "收貨人", "送貨地址", "送貨城市", "運費"};

// A column the window reads is taken away by another program.
struct RemovedColumnCase {
  std::string name;
  QString change;
  PerEngine message;          // each engine's own, naming the column that has gone
  QStringList headingsAfter;  // of the table opened anew
  friend void PrintTo(const RemovedColumnCase& removed, std::ostream* out) { *out << removed.name; }
};

class RemovedColumnOnEveryEngine : public TableChangeTest<RemovedColumnCase> {
 protected:
  QString message() const { return tableChange().message.on(engine()); }
};

TEST_P(RemovedColumnOnEveryEngine, RefreshFailsNamingTheColumnAndTheRowsStayUnderTheirHeadings) {
  database_->execute(tableChange().change);
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->refresh(); }), message());
  EXPECT_EQ(headings(), kHeadingsAtOpen);
  EXPECT_EQ(rows(), kRowsAtOpen);
  EXPECT_FALSE(orders_->arriving()) << "the failure is told by Refresh, not once more later";
  // The program goes on: the next Refresh fails the same way, and a new open reads the table as it
  // is now.
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->refresh(); }), message());
  EXPECT_EQ(headingsOf(*connection_->openTable(QStringLiteral("訂貨主檔"))),
            tableChange().headingsAfter);
}

TEST_P(RemovedColumnOnEveryEngine, APostAfterwardsFailsWithTheMessageAndWritesNothing) {
  database_->execute(tableChange().change);
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->refresh(); }), message());
  EXPECT_EQ(DatabaseMessageOf([&] {
              orders_->updateRow(
                  1, {{kCustomer, QStringLiteral("BLAUS")}, {kCity, QStringLiteral("新竹")}});
            }),
            message());
  EXPECT_EQ(DatabaseMessageOf([&] {
              orders_->insertRow(3, {{kNumber, 4},
                                     {kCustomer, QStringLiteral("NEWCO")},
                                     {kCity, QStringLiteral("新竹")}});
            }),
            message());
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->deleteRow(1); }), message());
  EXPECT_EQ(rows(), kRowsAtOpen);
  EXPECT_EQ(storedOrder2(), QStringLiteral("TOMSP|台中"));
  EXPECT_EQ(database_->queryText(QStringLiteral("SELECT count(*) FROM 訂貨主檔")),
            QStringLiteral("3"));
}

// A change to a row written without a Refresh in between: the row read back after the write
// names the column too.
TEST_P(RemovedColumnOnEveryEngine, APostWithoutRefreshFailsWithTheMessageAndWritesNothing) {
  database_->execute(tableChange().change);
  EXPECT_EQ(DatabaseMessageOf([&] {
              orders_->updateRow(1, {{kCustomer, QStringLiteral("BLAUS")}});
            }),
            message());
  EXPECT_EQ(rows(), kRowsAtOpen);
  EXPECT_EQ(storedOrder2(), QStringLiteral("TOMSP|台中"));
}

ON_EVERY_ENGINE_FOR_EACH(
    RemovedColumnOnEveryEngine,
    testing::Values(RemovedColumnCase{"DroppedWithColumnsRightOfIt",
                                      QStringLiteral("ALTER TABLE 訂貨主檔 DROP COLUMN 收貨人"),
                                      {QStringLiteral("no such column: 收貨人"),
                                       QStringLiteral("column \"收貨人\" does not exist")},
                                      {"訂單號碼", "客戶編號", "送貨地址", "送貨城市", "運費"}},
                    RemovedColumnCase{
                        "Renamed",
                        QStringLiteral("ALTER TABLE 訂貨主檔 RENAME COLUMN 送貨地址 TO 地址"),
                        {QStringLiteral("no such column: 送貨地址"),
                         QStringLiteral("column \"送貨地址\" does not exist")},
                        {"訂單號碼", "客戶編號", "收貨人", "地址", "送貨城市", "運費"}}));

// Another program changes the table without taking away a column the window reads.
struct KeptColumnsCase {
  std::string name;
  std::function<QString(Engine)> change;
  friend void PrintTo(const KeptColumnsCase& kept, std::ostream* out) { *out << kept.name; }
};

using KeptColumnsOnEveryEngine = TableChangeTest<KeptColumnsCase>;

TEST_P(KeptColumnsOnEveryEngine, RefreshAndPostKeepEveryValueUnderItsHeading) {
  database_->execute(tableChange().change(engine()));
  database_->execute(
      QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號, 收貨人, 送貨地址, 送貨城市, 運費) "
                     "VALUES (4, 'NEWCO', '張三', '和平路4號', '台南', 1)"));
  orders_->refresh();
  EXPECT_EQ(headings(), kHeadingsAtOpen);
  EXPECT_EQ(rows(), kRowsAtOpen + QStringList{"4|NEWCO|張三|和平路4號|台南|10000"});

  orders_->updateRow(1, {{kCity, QStringLiteral("新竹")}});
  orders_->insertRow(4, {{kNumber, 5}, {kReceiver, QStringLiteral("李四")}});
  EXPECT_EQ(storedOrder2(), QStringLiteral("TOMSP|新竹"));
  EXPECT_EQ(database_->queryText(QStringLiteral("SELECT 收貨人 || 送貨地址 || 送貨城市 FROM "
                                                "訂貨主檔 WHERE 訂單號碼 = 2")),
            QStringLiteral("林美玲中山路2號新竹"));
  EXPECT_EQ(database_->queryText(QStringLiteral("SELECT 收貨人 FROM 訂貨主檔 WHERE 訂單號碼 = 5")),
            QStringLiteral("李四"));
  orders_->refresh();
  EXPECT_EQ(rows().value(1), QStringLiteral("2|TOMSP|林美玲|中山路2號|新竹|116100"));
}

ON_EVERY_ENGINE_FOR_EACH(
    KeptColumnsOnEveryEngine,
    testing::Values(
        KeptColumnsCase{"ColumnAdded",
                        [](Engine engine) {
                          return QStringLiteral(
                                     "ALTER TABLE 訂貨主檔 ADD COLUMN 備註 %1 DEFAULT 'note'")
                              .arg(engine_types::Text(20).on(engine));
                        }},
        // As tools move a column: a new table, the rows copied into it, the old one gone.
        KeptColumnsCase{"ColumnsReorderedByARebuild", [](Engine engine) {
                          using namespace engine_types;
                          return QStringLiteral(
                                     "CREATE TABLE 新訂貨主檔 (訂單號碼 %1 PRIMARY KEY, 備註 %2, "
                                     "送貨城市 %3, 運費 %4, 收貨人 %5, 送貨地址 %6, 客戶編號 %7);"
                                     "INSERT INTO 新訂貨主檔 (訂單號碼, 送貨城市, 運費, 收貨人, "
                                     "送貨地址, 客戶編號) SELECT 訂單號碼, 送貨城市, 運費, 收貨人, "
                                     "送貨地址, 客戶編號 FROM 訂貨主檔;"
                                     "DROP TABLE 訂貨主檔;"
                                     "ALTER TABLE 新訂貨主檔 RENAME TO 訂貨主檔")
                              .arg(kInteger.on(engine), kMemo.on(engine), Text(15).on(engine),
                                   kCurrency.on(engine), Text(40).on(engine), Text(60).on(engine),
                                   Text(5).on(engine));
                        }}));

// Runs `change` once, on the thread that next opens an SQLite connection in this process, before
// that connection is used: the background fetch opens one of its own after the open (or Refresh)
// has described the table, and prepares its statement right after.
class AtNextSqliteConnection {
 public:
  explicit AtNextSqliteConnection(std::function<void()> change) : change_(std::move(change)) {
    armed_ = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Run));
  }
  ~AtNextSqliteConnection() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Run));
    armed_ = nullptr;
  }
  AtNextSqliteConnection(const AtNextSqliteConnection&) = delete;
  AtNextSqliteConnection& operator=(const AtNextSqliteConnection&) = delete;

  bool ran() const { return ran_; }
  // What the change threw; it cannot be thrown through SQLite.
  const std::string& failure() const { return failure_; }

 private:
  static int Run(sqlite3*, const char**, const sqlite3_api_routines*) {
    // Taken first: the change opens a connection of its own.
    if (AtNextSqliteConnection* self = armed_.exchange(nullptr)) {
      try {
        self->change_();
        self->ran_ = true;
      } catch (const std::exception& failure) {
        self->failure_ = failure.what();
      }
    }
    return SQLITE_OK;
  }

  static inline std::atomic<AtNextSqliteConnection*> armed_{nullptr};
  std::function<void()> change_;
  std::atomic<bool> ran_{false};
  std::string failure_;
};

class SqliteColumnDroppedBeforeTheFetch : public TableChangeFixture, public testing::Test {
 protected:
  void SetUp() override { open(Engine::Sqlite); }
  void dropTheReceiverAtTheFetch(const std::function<void()>& openOrRefresh) {
    AtNextSqliteConnection drop(
        [this] { database_->execute(QStringLiteral("ALTER TABLE 訂貨主檔 DROP COLUMN 收貨人")); });
    EXPECT_EQ(DatabaseMessageOf(openOrRefresh), QStringLiteral("no such column: 收貨人"));
    EXPECT_TRUE(drop.ran()) << drop.failure();
  }
};

TEST_F(SqliteColumnDroppedBeforeTheFetch, OpenFailsWithTheMessageInsteadOfShiftingTheValues) {
  orders_.reset();
  std::unique_ptr<db::Cursor> opened;
  dropTheReceiverAtTheFetch([&] { opened = connection_->openTable(QStringLiteral("訂貨主檔")); });
  EXPECT_EQ(opened, nullptr);
  // Opened again, the table is described as it is now.
  orders_ = connection_->openTable(QStringLiteral("訂貨主檔"));
  EXPECT_EQ(rows().value(1), QStringLiteral("2|TOMSP|中山路2號|台中|116100"));
}

TEST_F(SqliteColumnDroppedBeforeTheFetch, RefreshFailsOnceWithTheMessageAndTheRowsStay) {
  ASSERT_EQ(rows(), kRowsAtOpen);  // the open's own fetch has ended and holds no lock
  dropTheReceiverAtTheFetch([&] { orders_->refresh(); });
  EXPECT_FALSE(orders_->arriving());
  EXPECT_NO_THROW(orders_->throwFetchFailure()) << "told by Refresh already";
  EXPECT_EQ(headings(), kHeadingsAtOpen);
  EXPECT_EQ(rows(), kRowsAtOpen);
}

}  // namespace
