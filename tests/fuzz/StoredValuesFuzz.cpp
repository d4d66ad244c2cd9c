// A value of any storage class in a column of any declared type is read through the database
// layer; written back into a new row and read again, it is the same value.

#include <sqlite3.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <memory>

#include "BrokenProperty.h"
#include "CellValues.h"
#include "SqliteFile.h"
#include "db/api/Connection.h"

namespace {

const char* const kDeclaredTypes[] = {
    "INTEGER", "SMALLINT", "TINYINT",     "BIGINT",      "CURRENCY", "DECIMAL(19,4)",
    "SINGLE",  "REAL",     "FLOAT",       "DATETIME",    "DATE",     "NVARCHAR(5)",
    "TEXT",    "MEMO",     "INT4",        "DATETIME2",   "BLOB",     "",
    "NUMERIC", "BIT",      "VARCHAR(40)", "UNSIGNED INT"};

QTemporaryDir* folder = nullptr;
QString databasePath;

// Stores `payload` as the storage class `storageClass` picks, with a raw connection.
void StoreRaw(const char* declaredType, unsigned char storageClass, const unsigned char* payload,
              std::size_t size) {
  const test_support::SqliteFile file(databasePath);
  file.execute(QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER PRIMARY KEY, "
                              "c %1)")
                   .arg(QString::fromLatin1(declaredType)));
  sqlite3* raw = nullptr;
  sqlite3_open(databasePath.toUtf8().constData(), &raw);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw, "INSERT INTO t (id, c) VALUES (1, ?)", -1, &insert, nullptr);
  switch (storageClass % 5) {
    case 0:
      sqlite3_bind_null(insert, 1);
      break;
    case 1: {
      sqlite3_int64 integer = 0;
      std::memcpy(&integer, payload, std::min(size, sizeof integer));
      sqlite3_bind_int64(insert, 1, integer);
      break;
    }
    case 2: {
      double real = 0;
      std::memcpy(&real, payload, std::min(size, sizeof real));
      sqlite3_bind_double(insert, 1, real);
      break;
    }
    case 3:
      sqlite3_bind_text(insert, 1, reinterpret_cast<const char*>(payload), static_cast<int>(size),
                        SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_blob(insert, 1, payload, static_cast<int>(size), SQLITE_TRANSIENT);
  }
  const int stepped = sqlite3_step(insert);
  sqlite3_finalize(insert);
  sqlite3_close(raw);
  RequireProperty(stepped == SQLITE_DONE, QStringLiteral("the raw insert works"));
}

QVariant ColumnValueOf(const db::CellValue& cell) {
  switch (cell.kind) {
    case db::CellValue::Kind::Null:
      return QVariant();
    case db::CellValue::Kind::Integer:
      return QVariant(cell.integer);
    case db::CellValue::Kind::Real:
      return QVariant(cell.real);
    case db::CellValue::Kind::Text:
      return QVariant(cell.text.toString());
  }
  return QVariant();
}

// An integer read back as a real of the same number (a whole day count written as a date) is
// the same value.
bool SameNumber(const db::CellValue& integer, const db::CellValue& real) {
  return integer.kind == db::CellValue::Kind::Integer && real.kind == db::CellValue::Kind::Real &&
         std::fabs(real.real) < 9007199254740992.0 &&
         static_cast<qint64>(real.real) == integer.integer && std::trunc(real.real) == real.real;
}

bool SameValue(const db::CellValue& first, const db::CellValue& second) {
  return SameNumber(first, second) || SameNumber(second, first) || SameKindAndValue(first, second);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = new QTemporaryDir();
  databasePath = folder->filePath(QStringLiteral("values.db"));
  test_support::SqliteFile(databasePath).create();
  db::InitializeDatabaseLayer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2) return 0;
  const char* declaredType = kDeclaredTypes[data[0] % std::size(kDeclaredTypes)];
  StoreRaw(declaredType, data[1], data + 2, size - 2);

  const auto connection = db::OpenConnection(
      QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(databasePath));
  const auto cursor = connection->openTable(QStringLiteral("t"));
  const db::CellValue read = cursor->value(0, 1);
  const QVariant written = ColumnValueOf(read);
  const QString readText = Described(read);
  // The cell's text is a view into the cursor's storage, which the insertion below may move.
  const QByteArray readUtf8 = read.text.toString().toUtf8();
  const bool readAsText = read.kind == db::CellValue::Kind::Text;
  cursor->insertRow(1, {{1, written}});

  const auto reread = connection->openTable(QStringLiteral("t"));
  RequireProperty(reread->rowCount() == 2, QStringLiteral("the written row is there"));
  const db::CellValue again = reread->value(1, 1);
  if (SameValue(reread->value(0, 1), again)) return 0;
  RequireProperty(readAsText,
                  QStringLiteral("%1 column: read %2, written back and read %3")
                      .arg(QString::fromLatin1(declaredType), readText, Described(again)));
  // A blob is read as text, and text written into a column of numeric affinity that spells a
  // number (spaces or tabs around it included) is stored as that number: the same as the raw
  // interface stores that text, whatever kind the column's field reads it back as.
  StoreRaw(declaredType, 3, reinterpret_cast<const unsigned char*>(readUtf8.constData()),
           static_cast<std::size_t>(readUtf8.size()));
  const auto raw = connection->openTable(QStringLiteral("t"));
  RequireProperty(SameValue(raw->value(0, 1), again),
                  QStringLiteral("%1 column: read %2, written back and read %3, stored raw %4")
                      .arg(QString::fromLatin1(declaredType), readText, Described(again),
                           Described(raw->value(0, 1))));
  return 0;
}
