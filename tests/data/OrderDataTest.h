#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "EveryEngine.h"
#include "OrderComponents.h"
#include "TestDatabase.h"
#include "core/Exception.h"
#include "data/DataSource.h"
#include "data/DatabaseError.h"

// A database with the two order tables, and the components of both windows on it, made after
// the test has put in the rows it needs.
class OrderDataFixture : public testing::Test {
 protected:
  explicit OrderDataFixture(Engine engine) : database(engine) { CreateOrderTables(database); }

  OrderComponents& components() {
    if (!components_) components_ = std::make_unique<OrderComponents>(database.connectionString());
    return *components_;
  }
  // The orders table, opened.
  data::TADOTable& openOrders() {
    components().table->Open();
    return *components().table;
  }
  // Orders numbered 1..count with customer codes "C1", "C2", ... (the server goes on numbering
  // after them).
  void addOrders(int count) {
    for (int number = 1; number <= count; ++number) {
      database.exec(QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號) VALUES (%1, 'C%1')")
                        .arg(number));
    }
    if (database.engine() == Engine::Postgres && count > 0) {
      database.exec(QStringLiteral("ALTER TABLE 訂貨主檔 ALTER COLUMN 訂單號碼 RESTART WITH %1")
                        .arg(count + 1));
    }
  }
  void addLine(int order, int product, const QString& price, int quantity,
               const QString& discount) {
    database.exec(QStringLiteral("INSERT INTO 訂貨明細 VALUES (%1, %2, %3, %4, %5)")
                      .arg(order)
                      .arg(product)
                      .arg(price)
                      .arg(quantity)
                      .arg(discount));
  }

  TestDatabase database;

 private:
  std::unique_ptr<OrderComponents> components_;
};

// On an SQLite file.
class OrderDataTest : public OrderDataFixture {
 protected:
  OrderDataTest() : OrderDataFixture(Engine::Sqlite) {}
};

// On the engine the test is given; see ON_EVERY_ENGINE.
class EngineOrderDataTest : public OrderDataFixture, public testing::WithParamInterface<Engine> {
 protected:
  EngineOrderDataTest() : OrderDataFixture(GetParam()) {}
};

// On the engine of each case of a table; see ON_EVERY_ENGINE_FOR_EACH.
template <typename Case>
class EngineCaseOrderDataTest : public OrderDataFixture,
                                public testing::WithParamInterface<std::tuple<Engine, Case>> {
 protected:
  EngineCaseOrderDataTest() : OrderDataFixture(std::get<0>(this->GetParam())) {}
  static const Case& testCase() { return std::get<1>(EngineCaseOrderDataTest::GetParam()); }
};

// A bound control's view of the notices, counted by kind.
class RecordingLink : public data::TDataLink {
 public:
  int activeChanges = 0;
  int dataSetChanges = 0;
  int scrolls = 0;
  int lastScrollDistance = 0;
  int recordChanges = 0;
  int editingChanges = 0;
  int updateRequests = 0;
  // Text a control would still hold, handed to this field when the data set asks.
  data::TField* pendingField = nullptr;
  QString pendingText;

 protected:
  void ActiveChanged() override { ++activeChanges; }
  void DataSetChanged() override { ++dataSetChanges; }
  void DataSetScrolled(int distance) override {
    ++scrolls;
    lastScrollDistance = distance;
  }
  void RecordChanged(data::TField*) override { ++recordChanges; }
  void EditingChanged() override { ++editingChanges; }
  void UpdateData() override {
    ++updateRequests;
    if (pendingField) {
      data::TField* field = pendingField;
      pendingField = nullptr;  // written once, as a control writes its text only when changed
      field->SetText(pendingText);
    }
  }
};
