// The types a team's own tables hold: a row is found again whatever its columns' types, exactly
// (no other value taken for it), and what the server cannot store is refused before it is sent.
#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "TestServer.h"

namespace {

using test_support::TestServer;

const QString kRowNotFound = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read");

// A value of a column type, and the value another user changes it to.
struct TypedValueCase {
  std::string name;
  QString declaration;
  QString stored;     // SQL literal
  QString otherUser;  // SQL literal
  QVariant newValue;  // what this program writes into the column; null: it is not written
  friend void PrintTo(const TypedValueCase& typed, std::ostream* out) { *out << typed.name; }
};

// Columns of the table below.
enum Column { kKey, kValue, kNote };

// Two rows holding the value, read in New York's time zone, where 01:30 on 1 November 2026 comes
// twice (first in summer time, then in winter time).
class TypedValueGuard : public testing::TestWithParam<TypedValueCase> {
 protected:
  void SetUp() override {
    server_.execute(QStringLiteral("CREATE TYPE mood AS ENUM ('sad', 'fine'); "
                                   "CREATE TABLE t (k integer PRIMARY KEY, v %1, note text); "
                                   "INSERT INTO t VALUES (1, %2, 'one'), (2, %2, 'two')")
                        .arg(GetParam().declaration, GetParam().stored));
    connection_ = db::OpenConnection(
        QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 options='-c search_path=%2 -c "
                       "TimeZone=America/New_York'\"")
            .arg(server_.conninfo(), server_.schema()));
    cursor_ = connection_->openTable(QStringLiteral("t"));
    ASSERT_EQ(cursor_->rowCount(), 2);
  }

  QString storedRows() const {
    return server_
        .scalar(QStringLiteral(
            "SELECT string_agg(k || ':' || concat(v) || ':' || note, ';' ORDER BY k) FROM t"))
        .toString();
  }

  TestServer server_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> cursor_;
};

TEST_P(TypedValueGuard, AnUntouchedRowCanBeChangedAndDeleted) {
  EXPECT_NO_THROW(cursor_->updateRow(0, {{kNote, QStringLiteral("changed")}}));
  if (GetParam().newValue.isValid()) {
    EXPECT_NO_THROW(cursor_->updateRow(0, {{kValue, GetParam().newValue}}));
  }
  EXPECT_NO_THROW(cursor_->deleteRow(1));
  EXPECT_EQ(server_.scalar(QStringLiteral("SELECT string_agg(k || note, ',') FROM t")).toString(),
            QStringLiteral("1changed"));
  EXPECT_EQ(cursor_->rowCount(), 1);
}

TEST_P(TypedValueGuard, ARowAnotherUserChangedIsRefused) {
  server_.execute(QStringLiteral("UPDATE t SET v = %1").arg(GetParam().otherUser));
  const QString before = storedRows();
  EXPECT_EQ(DatabaseMessageOf([&] { cursor_->deleteRow(1); }), kRowNotFound);
  if (GetParam().newValue.isValid()) {
    EXPECT_EQ(DatabaseMessageOf([&] {
                cursor_->updateRow(0, {{kValue, GetParam().newValue}});
              }),
              kRowNotFound);
  }
  EXPECT_EQ(storedRows(), before) << "nothing overwritten, nothing deleted";
  EXPECT_EQ(cursor_->rowCount(), 2);
}

const QVariant kNotWritten;
const QVariant kNewDate(35000.5);  // 1995-10-28 12:00

INSTANTIATE_TEST_SUITE_P(
    Types, TypedValueGuard,
    testing::Values(
        // Types this program shows as text: a cast to text may write another text than the
        // result does (a boolean's 'true' for 't', an address's '/32').
        TypedValueCase{"Boolean", "boolean", "true", "false", kNotWritten},
        TypedValueCase{"Uuid", "uuid", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'",
                       "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12'", kNotWritten},
        TypedValueCase{"Inet", "inet", "'192.168.0.1'", "'192.168.0.2'", kNotWritten},
        TypedValueCase{"Cidr", "cidr", "'10.0.0.0/8'", "'10.0.0.0/16'", kNotWritten},
        TypedValueCase{"Interval", "interval", "'1 day 02:00:00'", "'2 days'", kNotWritten},
        TypedValueCase{"Money", "money", "12.34", "12.35", kNotWritten},
        TypedValueCase{"Bytea", "bytea", "'\\x00ff'", "'\\x00fe'", kNotWritten},
        TypedValueCase{"TimeWithTimeZone", "timetz", "'10:00+08'", "'10:00+09'", kNotWritten},
        TypedValueCase{"Enum", "mood", "'sad'", "'fine'", kNotWritten},
        // Types without an equality of their own.
        TypedValueCase{"Json", "json", "'{\"a\": [1, 2]}'", "'{\"a\": [1, 3]}'", kNotWritten},
        TypedValueCase{"JsonWrittenOtherwise", "json", "'{\"a\": 1}'", "'{\"a\":1}'", kNotWritten},
        TypedValueCase{"Jsonb", "jsonb", "'{\"a\": [1, 2]}'", "'{\"a\": [1, 3]}'", kNotWritten},
        TypedValueCase{"Xml", "xml", "'<a>1</a>'", "'<a>2</a>'", kNotWritten},
        TypedValueCase{"Point", "point", "'(1,2)'", "'(1,3)'", kNotWritten},
        TypedValueCase{"IntegerArray", "integer[]", "'{1,2}'", "'{1,3}'", kNotWritten},
        TypedValueCase{"TextArray", "text[]", "'{\"a b\",c}'", "'{\"a b\",d}'", kNotWritten},
        // Times: to the microsecond, and with their offset.
        TypedValueCase{"TimestampWithMicroseconds", "timestamp", "'1996-07-04 18:00:00.123457'",
                       "'1996-07-04 18:00:00.123458'", kNewDate},
        TypedValueCase{"TimestampAtTheEndOfTime", "timestamp(6)", "'9999-12-31 23:59:59.999999'",
                       "'9999-12-31 23:59:59.999998'", kNewDate},
        TypedValueCase{"TimestampBeforeChrist", "timestamp", "'0044-03-15 12:00:00 BC'",
                       "'0044-03-15 12:00:01 BC'", kNewDate},
        TypedValueCase{"TimestampWithTimeZone", "timestamptz", "'1996-07-04 10:00:00.5+00'",
                       "'1996-07-04 10:00:00.500001+00'", kNewDate},
        TypedValueCase{"TimestampWithTimeZoneInTheRepeatedHour", "timestamptz",
                       "'2026-11-01 05:30:00+00'", "'2026-11-01 06:30:00+00'", kNewDate},
        TypedValueCase{"TimestampWithTimeZoneInTheRepeatedHoursSecondTime", "timestamptz",
                       "'2026-11-01 06:30:00+00'", "'2026-11-01 05:30:00+00'", kNewDate},
        TypedValueCase{"DateAlone", "date", "'1996-07-04'", "'1996-07-05'", kNewDate},
        TypedValueCase{"TimeWithMicroseconds", "time", "'10:30:00.123456'", "'10:30:00.123457'",
                       QVariant(0.25)},
        TypedValueCase{"NumericBeyondTheDecimalRange", "numeric(19,4)", "999999999999999.9999",
                       "999999999999999.9998", QVariant(qint64{10000})}),
    CaseName());

// A key of a type this program shows as text.
TEST(TypedKey, AUuidKeyFindsItsRow) {
  TestServer server;
  server.execute(QStringLiteral(
      "CREATE TABLE t (k uuid PRIMARY KEY, note text); INSERT INTO t VALUES "
      "('a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', 'one'), ('a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12', "
      "'two')"));
  std::unique_ptr<db::Cursor> cursor =
      db::OpenConnection(server.connectionString())->openTable(QStringLiteral("t"));
  cursor->updateRow(0, {{1, QStringLiteral("changed")}});
  cursor->deleteRow(1);
  EXPECT_EQ(server.scalar(QStringLiteral("SELECT string_agg(k || note, ',') FROM t")).toString(),
            QStringLiteral("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11changed"));
}

// Text the server cannot hold: values go as C strings, which would end at the NUL.
TEST(TextWithNul, IsRefusedAndNothingIsStored) {
  TestServer server;
  server.execute(QStringLiteral(
      "CREATE TABLE t (k integer PRIMARY KEY, c varchar(10)); INSERT INTO t VALUES (1, 'one')"));
  std::unique_ptr<db::Cursor> cursor =
      db::OpenConnection(server.connectionString())->openTable(QStringLiteral("t"));
  const QString withNul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
  const QString refused = QStringLiteral(
      "The text holds the character NUL (code 0), which the server cannot store in text; remove "
      "it and try again");
  EXPECT_EQ(DatabaseMessageOf([&] { cursor->updateRow(0, {{1, withNul}}); }), refused);
  EXPECT_EQ(DatabaseMessageOf([&] { cursor->insertRow(1, {{0, 2}, {1, withNul}}); }), refused);
  EXPECT_EQ(server.scalar(QStringLiteral("SELECT string_agg(k || c, ',') FROM t")).toString(),
            QStringLiteral("1one"));
  EXPECT_EQ(cursor->rowCount(), 1);
  EXPECT_EQ(cursor->value(0, 1).text.toString(), QStringLiteral("one"));
}

}  // namespace
