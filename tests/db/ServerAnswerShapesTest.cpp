// A server's answers in shapes other than the ones the engine asks for, crafted by a fake server:
// each is refused with a message that names the request, and nothing past the answer's end is
// read.
#include <functional>
#include <memory>

#include "FakeServerTable.h"
#include "GoogleTestSupport.h"
#include "StandardErrorCapture.h"
#include "TestDatabase.h"
#include "db/api/Connection.h"

namespace {

using test_support::FakeAnswer;
using test_support::FakeColumn;
using test_support::FakeRow;
using test_support::FakeServer;
using test_support::FakeValue;

using namespace fake_type;

// The catalog's answer with one value replaced.
FakeAnswer CatalogWith(int column, FakeValue value) {
  std::vector<FakeRow> rows = CatalogRows();
  rows[0][column] = std::move(value);
  return FakeAnswer::Rows(CatalogColumns(), rows);
}

FakeAnswer CatalogWithType(int column, unsigned type) {
  std::vector<FakeColumn> columns = CatalogColumns();
  columns[column].type = type;
  return FakeAnswer::Rows(columns, CatalogRows());
}

FakeAnswer CopyIn(int format) {
  FakeAnswer copy = FakeAnswer::Copy(2, {"1\tvalue\n"});
  copy.copyFormat = format;
  return copy;
}

// What the engine is asked, through its public interface.
enum class Request {
  OpenTable,  // and wait for every row
  RefreshCommand,
  UpdateRow,
  DeleteRow,
};

struct ShapeCase {
  std::string name;
  QByteArray trigger;  // the statement whose answer is crafted
  FakeAnswer answer;
  Request request;
  QString message;
  FakeTable table;
  // More answers than the table's own, before the crafted one.
  std::vector<std::pair<QByteArray, FakeAnswer>> alsoAnswered;
  friend void PrintTo(const ShapeCase& shape, std::ostream* out) { *out << shape.name; }
};

QString RunRequest(const FakeServer& server, Request request) {
  return DatabaseMessageOf([&] {
    std::unique_ptr<db::Connection> connection = db::OpenConnection(server.connectionString());
    if (request == Request::RefreshCommand) {
      std::unique_ptr<db::Cursor> command =
          connection->openCommand(QStringLiteral("SELECT k, v FROM t"), {});
      command->refresh();
      return;
    }
    std::unique_ptr<db::Cursor> table = connection->openTable(QStringLiteral("t"));
    table->waitForEveryRow();
    table->throwFetchFailure();
    if (request == Request::UpdateRow) table->updateRow(0, {{1, QStringLiteral("changed")}});
    if (request == Request::DeleteRow) table->deleteRow(0);
  });
}

class UnexpectedAnswer : public testing::TestWithParam<ShapeCase> {};

TEST_P(UnexpectedAnswer, IsRefusedWithAMessageThatNamesTheRequest) {
  const ShapeCase& shape = GetParam();
  FakeServer server;
  ScriptTable(server, shape.table);
  for (const auto& [trigger, answer] : shape.alsoAnswered) server.answer(trigger, answer);
  server.answer(shape.trigger, shape.answer);
  // The command reads the table's columns the first time, and the crafted answer after.
  server.answer("SELECT k, v FROM t", FakeAnswer::Rows(TableColumns(), {{"1", "value"}}), 1);
  EXPECT_EQ(RunRequest(server, shape.request), shape.message);
}

QString Refused(const char* request, const char* detail) {
  return QStringLiteral("The server's answer to %1 was not what the program expects (%2)")
      .arg(QLatin1String(request), QString::fromUtf8(detail));
}

const QString kNothingStored = QStringLiteral("; nothing was stored");

QString StoredNotReadBack(const QString& why) {
  return QStringLiteral(
             "The change was stored, but it could not be read back (%1); the next Post shows it "
             "without storing it again")
      .arg(why);
}

// A whole page of rows, so that the keys are read after it.
const FakeTable kOnePage{kText, std::vector<QByteArray>(8192, "value")};

// A snapshot to share, and the keys held back until a reader beside has counted the rows, as it
// does over a slow link.
const std::vector<std::pair<QByteArray, FakeAnswer>> kCountedBeside{
    {"pg_export_snapshot", FakeAnswer::Rows({FakeColumn{"s", kText}}, {{"00000003-0000001B-1"}})},
    {"COPY (SELECT \"k\" FROM", CopiedKeys(kOnePage).sentAfter("SELECT count(*) FROM")}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, UnexpectedAnswer,
    testing::Values(
        ShapeCase{
            "CatalogOfTooFewColumns", "FROM pg_class c",
            FakeAnswer::Rows({FakeColumn{"oid", kOid}, FakeColumn{"t", kBoolean},
                              FakeColumn{"n", kName}},
                             {{"16400", "t", "public"}}),
            Request::OpenTable,
            Refused("the request for the table's columns", "3 columns where 11 were expected")},
        ShapeCase{"CatalogOfNoColumns", "FROM pg_class c", FakeAnswer::Command("SELECT 0"),
                  Request::OpenTable, Refused("the request for the table's columns", "no columns")},
        ShapeCase{"CatalogColumnOfAnotherType", "FROM pg_class c", CatalogWithType(4, kText),
                  Request::OpenTable,
                  Refused("the request for the table's columns",
                          "column 5 of type 25 where type 21 was expected")},
        ShapeCase{"CatalogInBinary", "FROM pg_class c",
                  [] {
                    FakeAnswer binary = CatalogWith(0, QByteArray("\0\0@\x10", 4));
                    binary.columns[0].format = 1;
                    return binary;
                  }(),
                  Request::OpenTable,
                  Refused("the request for the table's columns", "column 1 in binary format")},
        ShapeCase{"CatalogBooleanNeitherTrueNorFalse", "FROM pg_class c", CatalogWith(1, "yes"),
                  Request::OpenTable,
                  Refused("the request for the table's columns",
                          "'yes' in column 2 of row 1, where true or false was expected")},
        ShapeCase{"CatalogOidNotANumber", "FROM pg_class c", CatalogWith(0, "16400x"),
                  Request::OpenTable,
                  Refused("the request for the table's columns",
                          "'16400x' in column 1 of row 1, where a whole number was expected")},
        ShapeCase{"CatalogOidBeyondItsRange", "FROM pg_class c", CatalogWith(6, "4294967296"),
                  Request::OpenTable,
                  Refused("the request for the table's columns",
                          "'4294967296' in column 7 of row 1, where an object id was expected")},
        ShapeCase{"CatalogColumnNumberBeyond32Bits", "FROM pg_class c",
                  CatalogWith(4, "99999999999"), Request::OpenTable,
                  Refused("the request for the table's columns",
                          "'99999999999' in column 5 of row 1, where a number of 32 bits was "
                          "expected")},
        ShapeCase{"CatalogNameMissing", "FROM pg_class c", CatalogWith(5, std::nullopt),
                  Request::OpenTable,
                  Refused("the request for the table's columns",
                          "no value in column 6 of row 1, where one was expected")},
        ShapeCase{"CopiedRowOfMoreFieldsThanColumns", "COPY (",
                  FakeAnswer::Copy(2, {"1\tvalue\n", "2\tvalue\textra\n"}), Request::OpenTable,
                  Refused("the read of the rows", "row 2 has 3 fields where 2 were expected")},
        ShapeCase{"CopiedRowOfFewerFieldsThanColumns", "COPY (", FakeAnswer::Copy(2, {"1\n"}),
                  Request::OpenTable,
                  Refused("the read of the rows", "row 1 has 1 field where 2 were expected")},
        ShapeCase{"CopyOfOneColumn", "COPY (", FakeAnswer::Copy(1, {"1\n"}), Request::OpenTable,
                  Refused("the read of the rows", "1 column where 2 were expected")},
        ShapeCase{"CopyInBinary", "COPY (", CopyIn(1), Request::OpenTable,
                  Refused("the read of the rows", "a copy in binary format")},
        ShapeCase{"NoCopy", "COPY (", FakeAnswer::Command("COPY 0"), Request::OpenTable,
                  Refused("the read of the rows", "no rows came")},
        ShapeCase{"RowsBeforeTheirDescription", "LIMIT 0", FakeAnswer::Command("SELECT 0"),
                  Request::OpenTable,
                  Refused("the read of the rows", "the rows came before their description")},
        ShapeCase{"SnapshotNameThatIsNoName", "pg_export_snapshot",
                  FakeAnswer::Rows({FakeColumn{"s", kText}}, {{"1'; DROP TABLE t; --"}}),
                  Request::OpenTable,
                  Refused("the request for the snapshot the rows are read in",
                          "'1'; DROP TABLE t; --' for the snapshot's name"),
                  kOnePage},
        ShapeCase{"SnapshotOfTwoRows", "pg_export_snapshot",
                  FakeAnswer::Rows({FakeColumn{"s", kText}}, {{"00000003-1"}, {"00000003-2"}}),
                  Request::OpenTable,
                  Refused("the request for the snapshot the rows are read in",
                          "2 rows where 1 was expected"),
                  kOnePage},
        ShapeCase{"KeyThatIsNotANumber", "COPY (SELECT \"k\" FROM",
                  FakeAnswer::Copy(1, {"1\n", "two\n"}), Request::OpenTable,
                  Refused("the read of the table's keys", "a key that is not a number"), kOnePage},
        ShapeCase{"KeysOfTwoColumns", "COPY (SELECT \"k\" FROM", FakeAnswer::Copy(2, {"1\t1\n"}),
                  Request::OpenTable,
                  Refused("the read of the table's keys", "2 columns where 1 was expected"),
                  kOnePage},
        ShapeCase{"KeysOutOfOrder", "COPY (SELECT \"k\" FROM", FakeAnswer::Copy(1, {"2\n", "1\n"}),
                  Request::OpenTable,
                  Refused("the read of the table's keys", "the keys out of order"), kOnePage},
        ShapeCase{"CountThatIsNotANumber", "SELECT count(*) FROM",
                  FakeAnswer::Rows({FakeColumn{"count", kInt8}}, {{"8192 rows"}}),
                  Request::OpenTable,
                  Refused("the count of the table's rows",
                          "'8192 rows' in column 1 of row 1, where a whole number was expected"),
                  kOnePage, kCountedBeside},
        ShapeCase{"CountBelowZero", "SELECT count(*) FROM",
                  FakeAnswer::Rows({FakeColumn{"count", kInt8}}, {{"-1"}}), Request::OpenTable,
                  Refused("the count of the table's rows",
                          "-1 rows, where a count the program can hold was expected"),
                  kOnePage, kCountedBeside},
        ShapeCase{"CommandWithAColumnMore", "SELECT k, v FROM t",
                  FakeAnswer::Rows({FakeColumn{"k", kInt4}, FakeColumn{"v", kText},
                                    FakeColumn{"w", kText}},
                                   {{"1", "value", "more"}}),
                  Request::RefreshCommand,
                  Refused("the command", "3 columns where 2 were expected")},
        ShapeCase{"CommandColumnOfAnotherType", "SELECT k, v FROM t",
                  FakeAnswer::Rows({FakeColumn{"k", kInt4}, FakeColumn{"v", kInt4}}, {{"1", "2"}}),
                  Request::RefreshCommand,
                  Refused("the command", "column 2 of type 23 where type 25 was expected")},
        ShapeCase{"TransactionNumberNotANumber", "txid_current()",
                  FakeAnswer::Rows({FakeColumn{"txid_current", kInt8}, FakeColumn{"run", kText}},
                                   {{"1e3", "1 2"}}),
                  Request::UpdateRow,
                  Refused("the start of the change",
                          "'1e3' in column 1 of row 1, where a whole number was expected") +
                      kNothingStored},
        ShapeCase{
            "TransactionNumberMissing", "txid_current()",
            FakeAnswer::Rows({FakeColumn{"txid_current", kInt8}, FakeColumn{"run", kText}}, {}),
            Request::UpdateRow,
            Refused("the start of the change", "0 rows where 1 was expected") + kNothingStored},
        ShapeCase{
            "TransactionNumberAsText", "txid_current()",
            FakeAnswer::Rows({FakeColumn{"txid_current", kText}, FakeColumn{"run", kText}},
                             {{"1000", "1 2"}}),
            Request::UpdateRow,
            Refused("the start of the change", "column 1 of type 25 where type 20 was expected") +
                kNothingStored},
        ShapeCase{"ChangedRowOfTooFewColumns", "UPDATE ",
                  WithTag(FakeAnswer::Rows({FakeColumn{"k", kInt4}}, {{"1"}}), "UPDATE 1"),
                  Request::UpdateRow,
                  StoredNotReadBack(Refused("the change", "1 column where 2 were expected"))},
        ShapeCase{"TwoRowsChanged", "UPDATE ",
                  WithTag(FakeAnswer::Rows(TableColumns(), {{"1", "changed"}, {"2", "changed"}}),
                          "UPDATE 2"),
                  Request::UpdateRow,
                  StoredNotReadBack(Refused("the change", "2 rows where at most 1 was expected"))},
        ShapeCase{"DeleteOfFiveRows", "DELETE ", FakeAnswer::Command("DELETE 5"),
                  Request::DeleteRow,
                  StoredNotReadBack(Refused("the change",
                                            "'5' rows deleted, where 0 or 1 was expected"))}),
    CaseName());

// The change is stored, but its answer cannot be read: the row is read back by the next Post,
// and the change is never sent a second time.
TEST(UnreadableAnswerToAChange, TheNextPostShowsTheRowWithoutSendingTheChangeAgain) {
  FakeServer server;
  ScriptTable(server);
  server.answer("UPDATE ",
                WithTag(FakeAnswer::Rows({FakeColumn{"k", kInt4}}, {{"1"}}), "UPDATE 1"));
  server.answer("AND xmin = ", FakeAnswer::Rows(TableColumns(), {{"1", "changed"}}));
  std::unique_ptr<db::Connection> connection = db::OpenConnection(server.connectionString());
  std::unique_ptr<db::Cursor> table = connection->openTable(QStringLiteral("t"));
  const auto post = [&] { table->updateRow(0, {{1, QStringLiteral("changed")}}); };
  EXPECT_EQ(DatabaseMessageOf(post),
            StoredNotReadBack(Refused("the change", "1 column where 2 were expected")));
  EXPECT_EQ(table->value(0, 1).text.toString(), QStringLiteral("value"));
  EXPECT_NO_THROW(post());
  EXPECT_EQ(table->value(0, 1).text.toString(), QStringLiteral("changed"));
  int updates = 0;
  for (const test_support::FakeStatement& statement : server.statements()) {
    updates += statement.text.startsWith("UPDATE ");
  }
  EXPECT_EQ(updates, 1);
}

// The answer to a change is lost, and what the server then says of the change's transaction
// cannot be read: the change stays unsettled, and the next Post asks again before it sends
// anything.
TEST(UnreadableStatusOfALostChange, LeavesItUnsettledWithTheReasonAndSendsNothingMore) {
  FakeServer server;
  ScriptTable(server);
  server.answer("UPDATE ", FakeAnswer::Close());
  server.answer("txid_status",
                FakeAnswer::Rows({FakeColumn{"status", kText}, FakeColumn{"run", kText}},
                                 {{"maybe", "1 2"}}));
  std::unique_ptr<db::Connection> connection = db::OpenConnection(server.connectionString());
  std::unique_ptr<db::Cursor> table = connection->openTable(QStringLiteral("t"));
  const auto post = [&] { table->updateRow(0, {{1, QStringLiteral("changed")}}); };
  const QString why =
      QStringLiteral(" (") +
      Refused("the question what became of the change", "'maybe' for the transaction's status") +
      u')';
  EXPECT_EQ(DatabaseMessageOf(post),
            QStringLiteral("The connection to the server was lost; whether the change was stored "
                           "is not known yet, because the server cannot be asked now. The next "
                           "Post asks the server first and never stores the change twice") +
                why);
  EXPECT_EQ(DatabaseMessageOf(post),
            QStringLiteral("Whether the change sent before the connection was lost was stored is "
                           "still not known: the server cannot be asked yet. Nothing more was "
                           "sent; try again later") +
                why);
  int updates = 0;
  for (const test_support::FakeStatement& statement : server.statements()) {
    updates += statement.text.startsWith("UPDATE ");
  }
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(table->value(0, 1).text.toString(), QStringLiteral("value"));
}

// A server that floods the program with notices, control characters and bidirectional controls
// in them, on the session (the table's columns) or on the connection the rows come on.
struct NoticeFloodCase {
  std::string name;
  QByteArray trigger;
  friend void PrintTo(const NoticeFloodCase& flood, std::ostream* out) { *out << flood.name; }
};

class NoticeFlood : public testing::TestWithParam<NoticeFloodCase> {};

TEST_P(NoticeFlood, IsWrittenAsAFewEscapedLinesAndACountOfTheRest) {
  constexpr int kNotices = 200000;
  FakeServer server;
  ScriptTable(server);
  server.answer(GetParam().trigger, [&] {
    const QByteArray text = "look \x1b]0;taken\x07 \xe2\x80\xae here";
    return GetParam().trigger == "COPY ("
               ? FakeAnswer::Copy(2, {"1\tvalue\n"}).withNotices(kNotices, text)
               : FakeAnswer::Rows(CatalogColumns(), CatalogRows()).withNotices(kNotices, text);
  }());
  StandardErrorCapture written;
  EXPECT_EQ(DatabaseMessageOf([&] {
              std::unique_ptr<db::Connection> connection =
                  db::OpenConnection(server.connectionString());
              connection->openTable(QStringLiteral("t"))->waitForEveryRow();
            }),
            QStringLiteral("(no exception)"));
  const QStringList lines = written.Text().split(u'\n', Qt::SkipEmptyParts);
  const QString program = QString::fromLocal8Bit(program_invocation_short_name);
  QStringList expected;
  for (int line = 0; line < 5; ++line) {
    expected.append(program +
                    QStringLiteral(": server NOTICE: look \\x1b]0;taken\\x07 \\u202e here"));
  }
  expected.append(program + QStringLiteral(": %1 more notices from the server in the same request "
                                           "were not written")
                                .arg(kNotices - 5));
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Floods, NoticeFlood,
                         testing::Values(NoticeFloodCase{"OnTheSession", "FROM pg_class c"},
                                         NoticeFloodCase{"OnTheRowsConnection", "COPY ("}),
                         CaseName());

}  // namespace
