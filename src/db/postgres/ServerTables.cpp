/*
 * Describes a table from the server's catalog and keeps such descriptions by oid. LoadServerTable
 * sends one query that answers with a row per column, the table's own facts repeated in each, and
 * folds the rows into one ServerTable. The cache only looks up and replaces, so loading after a
 * miss is left to its caller.
 */
#include "ServerTables.h"

#include "ServerStatement.h"

namespace db {
namespace {

// LoadServerTable reads the fields by position, so the two must change together. The key place
// counts from the array's lower bound, which is 0 for indkey: the second key column sits at
// position 1 and gives 1 + 1 - 0 = 2. Outside a primary key it is null, which NumberAt turns into
// 0.
constexpr const char* kTableQuery =
    "SELECT c.oid, c.relkind IN ('r', 'p'), n.nspname, c.relname, a.attnum, a.attname, "
    "CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, "
    "a.attidentity <> '', coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false), "
    "1 + array_position(i.indkey::int2[], a.attnum) - array_lower(i.indkey::int2[], 1), "
    "EXISTS (SELECT FROM pg_operator o WHERE o.oprname = '=' AND o.oprleft = a.atttypid "
    "AND o.oprright = a.atttypid) "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "JOIN pg_type t ON t.oid = a.atttypid "
    "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
    "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
    "WHERE c.oid = ";

bool IsTrue(const PGresult* result, int row, int column) {
  // A null comes as an empty string, whose first character is the closing NUL, so it reads as
  // false.
  return PQgetvalue(result, row, column)[0] == 't';
}

QString TextAt(const PGresult* result, int row, int column) {
  return QString::fromUtf8(PQgetvalue(result, row, column));
}

int NumberAt(const PGresult* result, int row, int column) {
  return PQgetisnull(result, row, column) ? 0 : QByteArray(PQgetvalue(result, row, column)).toInt();
}

}  // namespace

ServerTable LoadServerTable(ServerSession& session, const ServerValue& table) {
  ServerStatement statement;
  statement << QString::fromLatin1(kTableQuery);
  statement.parameter(table);
  statement << QStringLiteral("::regclass ORDER BY a.attnum");
  const ResultHandle result = statement.run(session);
  ServerTable loaded;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    loaded.oid = QByteArray(PQgetvalue(result.get(), row, 0)).toUInt();
    loaded.plainTable = IsTrue(result.get(), row, 1);
    loaded.name = TextAt(result.get(), row, 3);
    loaded.quotedName = QuotedServerName(TextAt(result.get(), row, 2)) + u'.' +
                        QuotedServerName(TextAt(result.get(), row, 3));
    ServerTable::Column column;
    column.name = TextAt(result.get(), row, 5);
    column.serverType = QByteArray(PQgetvalue(result.get(), row, 6)).toUInt();
    column.identity = IsTrue(result.get(), row, 7);
    column.serial = IsTrue(result.get(), row, 8);
    column.keyPlace = NumberAt(result.get(), row, 9);
    column.comparable = IsTrue(result.get(), row, 10);
    if (column.key()) ++loaded.keyColumnCount;
    // The column number has gaps where columns were dropped, hence a map and not a list.
    loaded.columns[NumberAt(result.get(), row, 4)] = column;
  }
  return loaded;
}

const ServerTable* ServerTableCache::find(Oid table) const {
  const auto found = tables_.find(table);
  return found == tables_.end() ? nullptr : &found->second;
}

const ServerTable& ServerTableCache::put(ServerTable table) {
  // The oid is copied first, so that the key does not refer into the table being moved from.
  const Oid oid = table.oid;
  return tables_.insert_or_assign(oid, std::move(table)).first->second;
}

}  // namespace db
