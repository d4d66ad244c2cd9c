// One of two programs that change the same row at the same moment: it reads the orders table,
// says "ready", waits for "go" on its input, then changes the customer of the second order to its
// own value and says "stored" or the message it got.
#include <QString>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/Exception.h"
#include "db/api/Connection.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: row-change-racer CONNECTION_STRING VALUE\n";
    return 2;
  }
  try {
    std::unique_ptr<db::Connection> connection = db::OpenConnection(QString::fromUtf8(argv[1]));
    std::unique_ptr<db::Cursor> orders = connection->openTable(QStringLiteral("訂貨主檔"));
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "go") return 2;
    orders->updateRow(1, {{1, QString::fromUtf8(argv[2])}});
    std::cout << "stored" << std::endl;
  } catch (const core::EOleException& failure) {
    std::cout << failure.Message().toStdString() << std::endl;
  }
  return 0;
}
