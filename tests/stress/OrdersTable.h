#pragma once

#include <QString>
#include <optional>

#include "core/Component.h"
#include "data/ADOConnection.h"
#include "data/ADOTable.h"
#include "data/BCDField.h"
#include "data/DateTimeField.h"
#include "data/IntegerFields.h"
#include "data/WideStringField.h"

// The orders table of a database of either engine, opened through the data layer as the orders
// window opens it, with the fields the stress tests write.
struct OrdersTable {
  explicit OrdersTable(const QString& connectionString);

  core::TComponent owner{nullptr};  // destroys everything below
  data::TADOConnection* connection;
  data::TADOTable* table;
  data::TAutoIncField* orderNumber;
  data::TIntegerField* employeeNumber;
  data::TDateTimeField* orderDate;
  data::TBCDField* freight;
  data::TWideStringField* shipName;
  data::TWideStringField* shipAddress;
};

// Every column a versioned change writes holds a value derived from one version number, so that a
// row caught half-written shows columns of different versions.
void WriteVersion(OrdersTable& orders, qint64 version);

// The values of one row, as the database holds them, for the columns WriteVersion writes.
struct StoredOrder {
  qint64 orderNumber = 0;
  qint64 employeeNumber = 0;
  double freight = 0;
  QString shipName;
  QString shipAddress;
  QString orderDate;
};

// The single version all of the row's columns hold; nothing when they disagree.
std::optional<qint64> VersionOf(const StoredOrder& order);

// What WriteVersion stores for `version`, as raw SQL (either engine's) to prepare a database made
// by the sample tool.
QString VersionAssignments(qint64 version);
