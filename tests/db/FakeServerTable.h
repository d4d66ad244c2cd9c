#pragma once

#include <QByteArray>
#include <vector>

#include "FakeServer.h"

// Table t (k integer PRIMARY KEY, v of a type of its own) as a fake server answers the engine for
// it: its description in the catalog and in a result, its rows, and the answers to a change.

namespace fake_type {
constexpr unsigned kBoolean = 16, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
                   kOid = 26, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184;
}  // namespace fake_type

struct FakeTable {
  unsigned valueType = fake_type::kText;             // of v
  std::vector<QByteArray> values{"value", "value"};  // of v, in COPY's text, one per row
};

// The columns of the engine's question for a table's columns, and the catalog's rows for t.
std::vector<test_support::FakeColumn> CatalogColumns();
std::vector<test_support::FakeRow> CatalogRows(const FakeTable& table = {});
// t's columns as a result describes them.
std::vector<test_support::FakeColumn> TableColumns(const FakeTable& table = {});

test_support::FakeAnswer WithTag(test_support::FakeAnswer answer, QByteArray tag);

// t's keys, as the engine copies them to read t in pages.
test_support::FakeAnswer CopiedKeys(const FakeTable& table);

// Every answer the engine needs to open t and to change it: an update returns the row (1,
// "changed"), a delete deletes one row.
void ScriptTable(test_support::FakeServer& server, const FakeTable& table = {});
