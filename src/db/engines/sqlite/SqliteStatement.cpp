#include "SqliteStatement.h"

#include "SqliteError.h"
#include "db/api/DatabaseError.h"

namespace db::sqlite {

StatementHandle PrepareStatement(sqlite3* database, const QString& text) {
  sqlite3_stmt* raw = nullptr;
  const QByteArray utf8 = text.toUtf8();
  if (sqlite3_prepare_v2(database, utf8.constData(), static_cast<int>(utf8.size()), &raw,
                         nullptr) != SQLITE_OK) {
    ThrowDatabaseError(database);
  }
  if (!raw) ThrowDatabaseError(QStringLiteral("Command text does not contain a statement"));
  return StatementHandle(raw);
}

namespace {

// SQLite names the view responsible for each column read, which is the one reliable sign that a
// result comes through a view: the column origins name the view's underlying table.
int NoteViewReads(void* readsThroughView, int action, const char*, const char*, const char*,
                  const char* responsibleView) {
  if (action == SQLITE_READ && responsibleView) *static_cast<bool*>(readsThroughView) = true;
  return SQLITE_OK;
}

}  // namespace

StatementHandle PrepareNotingViews(sqlite3* database, const QString& text, bool& readsThroughView) {
  readsThroughView = false;
  sqlite3_set_authorizer(database, NoteViewReads, &readsThroughView);
  try {
    StatementHandle statement = PrepareStatement(database, text);
    sqlite3_set_authorizer(database, nullptr, nullptr);
    return statement;
  } catch (...) {
    sqlite3_set_authorizer(database, nullptr, nullptr);
    throw;
  }
}

bool StepRow(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  sqlite3* database = sqlite3_db_handle(statement);
  const QString message = QString::fromUtf8(sqlite3_errmsg(database));
  sqlite3_reset(statement);  // ends the statement's transaction before the error is reported
  ThrowDatabaseError(result, message);
}

void RunStatement(sqlite3_stmt* statement) {
  while (StepRow(statement)) {
  }
}

QString ColumnText(sqlite3_stmt* statement, int index) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                           sqlite3_column_bytes(statement, index));
}

void BindText(sqlite3_stmt* statement, int index, QStringView text) {
  // A null pointer would bind null; an empty text must stay an empty text.
  static constexpr char16_t kEmpty[] = u"";
  const void* units = text.isEmpty() ? static_cast<const void*>(kEmpty) : text.utf16();
  sqlite3_bind_text16(statement, index, units, static_cast<int>(text.size() * sizeof(char16_t)),
                      SQLITE_TRANSIENT);
}

QString QuotedIdentifier(const QString& name) {
  QString quoted = name;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

}  // namespace db::sqlite
