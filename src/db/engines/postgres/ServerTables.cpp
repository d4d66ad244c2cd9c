/*
 * Reads a table's description from the server's catalog and keeps descriptions by oid.
 * LoadServerTable sends one query that answers with a row per column, checks the answer's shape,
 * and folds the rows into a single ServerTable. Loading does not fill the cache: a description is
 * found there only after put.
 */
#include "ServerTables.h"

#include "ServerAnswer.h"
#include "ServerStatement.h"
#include "ServerTypes.h"

namespace db::postgres {
namespace {

// The text stops at the comparison so that LoadServerTable can append the marker and its cast. An
// index's indkey counts from 0, hence the correction by array_lower: the second key column is
// found at 1, and 1 + 1 - 0 gives place 2. A column outside the key gives null.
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

// The columns of kTableQuery's answer, in order.
enum TableQueryColumn {
  kTableOid,
  kPlainTable,
  kSchemaName,
  kTableName,
  kColumnNumber,
  kColumnName,
  kColumnType,
  kIdentity,
  kSerial,
  kKeyPlace,
  kComparable,
};

// Follows the select list of kTableQuery item by item, as TableQueryColumn does; a column added to
// the query has to be added to both at the same place.
const AnswerShape kTableQueryShape = AnswerShape::AnyRows(
    {server_type::kOid, server_type::kBoolean, server_type::kName, server_type::kName,
     server_type::kInt2, server_type::kName, server_type::kOid, server_type::kBoolean,
     server_type::kBoolean, server_type::kInt4, server_type::kBoolean});

QString TextAt(const CheckedAnswer& answer, int row, int column) {
  return QString::fromUtf8(answer.value(row, column));
}

}  // namespace

ServerTable LoadServerTable(ServerSession& session, const ServerValue& table) {
  ServerStatement statement;
  statement << QString::fromLatin1(kTableQuery);
  statement.parameter(table);
  statement << QStringLiteral("::regclass ORDER BY a.attnum");
  const ResultHandle result = statement.run(session);
  const CheckedAnswer answer(result.get(), QStringLiteral("the request for the table's columns"),
                             kTableQueryShape);
  ServerTable loaded;
  for (int row = 0; row < answer.rows(); ++row) {
    // The join repeats the table's own fields on each row, so every pass writes the same values
    // again.
    loaded.oid = answer.oid(row, kTableOid);
    loaded.plainTable = answer.boolean(row, kPlainTable);
    loaded.name = TextAt(answer, row, kTableName);
    loaded.quotedName =
        QuotedServerName(TextAt(answer, row, kSchemaName)) + u'.' + QuotedServerName(loaded.name);
    ServerTable::Column column;
    column.name = TextAt(answer, row, kColumnName);
    column.serverType = answer.oid(row, kColumnType);
    column.identity = answer.boolean(row, kIdentity);
    column.serial = answer.boolean(row, kSerial);
    // Null, for a column outside the primary key or a table without one, becomes 0, which key()
    // takes as not in the key.
    column.keyPlace = answer.integerOrNull(row, kKeyPlace).value_or(0);
    column.comparable = answer.boolean(row, kComparable);
    if (column.key()) ++loaded.keyColumnCount;
    // Dropped columns leave gaps in the numbers, so the key is the catalog's number and not the
    // row index.
    loaded.columns[answer.integer(row, kColumnNumber)] = column;
  }
  return loaded;
}

const ServerTable* ServerTableCache::find(Oid table) const {
  const auto found = tables_.find(table);
  return found == tables_.end() ? nullptr : &found->second;
}

const ServerTable& ServerTableCache::put(ServerTable table) {
  // Copied out first, so that the map's key does not refer into the table being moved from.
  const Oid oid = table.oid;
  return tables_.insert_or_assign(oid, std::move(table)).first->second;
}

}  // namespace db::postgres
