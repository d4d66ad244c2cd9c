/*
 * Builds the canned answers with which a fake server plays one small table, keyed by fragments of
 * the SQL it receives. ScriptTable registers them all and takes their contents from the other
 * functions, so that catalog rows, result columns, copied rows, copied keys and the row count all
 * describe the same FakeTable. Keys are not stored anywhere: they are the positions of the values,
 * counted from 1.
 */
#include "FakeServerTable.h"

using test_support::FakeAnswer;
using test_support::FakeColumn;
using test_support::FakeRow;
using test_support::FakeServer;
using test_support::FakeValue;

namespace {

// Must stay equal to the text "16400" in CatalogRow, so that catalog and result columns name the
// same table.
constexpr unsigned kTableOid = 16400;

// The eleven values follow the order of the types in CatalogColumns. A null keyPlace marks a
// column outside the key, as for v.
FakeRow CatalogRow(const char* number, const char* name, unsigned type, FakeValue keyPlace) {
  return {"16400", "t", "public", "t", number, name, QByteArray::number(type),
          "f",     "f", keyPlace, "t"};
}

}  // namespace

std::vector<FakeColumn> CatalogColumns() {
  using namespace fake_type;
  std::vector<FakeColumn> columns;
  for (const unsigned type :
       {kOid, kBoolean, kName, kName, kInt2, kName, kOid, kBoolean, kBoolean, kInt4, kBoolean}) {
    columns.push_back(FakeColumn{"c", type});
  }
  return columns;
}

std::vector<FakeRow> CatalogRows(const FakeTable& table) {
  return {CatalogRow("1", "k", fake_type::kInt4, "1"),
          CatalogRow("2", "v", table.valueType, std::nullopt)};
}

std::vector<FakeColumn> TableColumns(const FakeTable& table) {
  return {FakeColumn{"k", fake_type::kInt4, kTableOid, 1},
          FakeColumn{"v", table.valueType, kTableOid, 2}};
}

FakeAnswer WithTag(FakeAnswer answer, QByteArray tag) {
  answer.tag = std::move(tag);
  return answer;
}

// Numbers the rows as ScriptTable does: two values give "1\n" and "2\n", and no values give no
// keys.
FakeAnswer CopiedKeys(const FakeTable& table) {
  std::vector<QByteArray> keys;
  for (std::size_t row = 1; row <= table.values.size(); ++row) {
    keys.push_back(QByteArray::number(static_cast<qulonglong>(row)) + '\n');
  }
  return FakeAnswer::Copy(1, keys);
}

void ScriptTable(FakeServer& server, const FakeTable& table) {
  using namespace fake_type;
  server.answer("FROM pg_class c", FakeAnswer::Rows(CatalogColumns(), CatalogRows(table)));
  server.answer("LIMIT 0", FakeAnswer::Rows(TableColumns(table), {}));
  std::vector<QByteArray> lines;
  for (std::size_t row = 0; row < table.values.size(); ++row) {
    lines.push_back(QByteArray::number(static_cast<qulonglong>(row + 1)) + '\t' +
                    table.values[row] + '\n');
  }
  server.answer("COPY (", FakeAnswer::Copy(2, lines));
  // A statement with this fragment also contains the shorter "COPY (" above, but needs one column
  // instead of two.
  server.answer("COPY (SELECT \"k\" FROM", CopiedKeys(table));
  server.answer("SELECT count(*) FROM",
                FakeAnswer::Rows({FakeColumn{"count", kInt8}},
                                 {{QByteArray::number(static_cast<qulonglong>(lines.size()))}}));
  // A standby's answer: no snapshot to share, so the pages are read on one connection.
  server.answer("pg_export_snapshot", FakeAnswer::Rows({FakeColumn{"s", kText}}, {{std::nullopt}}));
  server.answer("txid_current()",
                FakeAnswer::Rows({FakeColumn{"txid_current", kInt8}, FakeColumn{"concat", kText}},
                                 {{"1000", "1 2"}}));
  server.answer("UPDATE ",
                WithTag(FakeAnswer::Rows(TableColumns(table), {{"1", "changed"}}), "UPDATE 1"));
  server.answer("DELETE ", FakeAnswer::Command("DELETE 1"));
}
