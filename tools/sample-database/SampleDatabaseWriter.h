#pragma once

#include <QString>

// Writes a new SQLite file with the orders table "訂貨主檔" and the order-lines table "訂貨明細"
// filled from SampleGenerator. Returns the number of lines written; throws std::runtime_error
// with SQLite's message on failure. `path` must not exist yet.
long long WriteSampleDatabase(const QString& path, int orderCount);
