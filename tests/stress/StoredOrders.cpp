#include "StoredOrders.h"

#include <QProcess>
#include <stdexcept>

#include "SqliteFile.h"

std::map<qint64, StoredOrder> ReadStoredOrders(const QString& databasePath) {
  const test_support::SqliteFile file(databasePath);
  std::map<qint64, StoredOrder> orders;
  const QList<QVariantList> rows = file.textRows(QStringLiteral(
      "SELECT \"訂單號碼\", \"員工編號\", \"運費\", \"收貨人\", \"送貨地址\", \"訂單日期\" "
      "FROM \"訂貨主檔\""));
  for (const QVariantList& row : rows) {
    StoredOrder order;
    order.orderNumber = row.at(0).toLongLong();
    order.employeeNumber = row.at(1).toLongLong();
    order.freight = row.at(2).toDouble();
    order.shipName = row.at(3).toString();
    order.shipAddress = row.at(4).toString();
    order.orderDate = row.at(5).toString();
    orders.emplace(order.orderNumber, order);
  }
  return orders;
}

QString IntegrityCheck(const QString& databasePath) {
  const test_support::SqliteFile file(databasePath);
  // A change cut short leaves a journal that the next writer rolls back, as any program opening
  // the file would; a read-only check could not.
  file.execute(QStringLiteral("BEGIN IMMEDIATE; COMMIT"));
  QStringList problems;
  for (const QVariantList& row : file.textRows(QStringLiteral("PRAGMA integrity_check")))
    problems.append(row.at(0).toString());
  // A deleted order takes its lines with it, or nothing happened: a line never outlives its order.
  for (const QVariantList& row : file.textRows(QStringLiteral("PRAGMA foreign_key_check")))
    problems.append(QStringLiteral("row %1 of %2 refers to a missing row of %3")
                        .arg(row.at(1).toString(), row.at(0).toString(), row.at(2).toString()));
  return problems.join(QLatin1Char('\n'));
}

void MakeVersionedSample(const QString& sampleTool, const QString& databasePath, int orderCount) {
  QProcess tool;
  tool.start(sampleTool, {QStringLiteral("--output"), databasePath, QStringLiteral("--orders"),
                          QString::number(orderCount)});
  if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    throw std::runtime_error("the sample tool failed: " +
                             tool.readAllStandardError().toStdString());
  }
  test_support::SqliteFile(databasePath)
      .execute(QStringLiteral("UPDATE \"訂貨主檔\" SET ") + VersionAssignments(0));
}
