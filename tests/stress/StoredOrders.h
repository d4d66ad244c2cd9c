#pragma once

#include <QString>
#include <map>

#include "OrdersTable.h"

// Every order of the file, read with a raw connection of its own, by order number.
std::map<qint64, StoredOrder> ReadStoredOrders(const QString& databasePath);

// "ok" when SQLite finds the file sound and every line's order exists, else the list of problems.
QString IntegrityCheck(const QString& databasePath);

// Makes a sample file with the sample tool and gives every order version 0.
void MakeVersionedSample(const QString& sampleTool, const QString& databasePath, int orderCount);
