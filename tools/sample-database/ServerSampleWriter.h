#pragma once

#include <QString>

// Writes the orders table "訂貨主檔" and the order-lines table "訂貨明細", filled from
// SampleGenerator with the same rows as the SQLite file, into the PostgreSQL database that
// `conninfo` (a libpq connection string or URI) names, in the first schema of its search path.
// Tables of those names are replaced; tables that hold rows only when `replaceTablesWithRows`.
// Everything happens in one transaction: a failure leaves the database as it was. Returns the
// number of lines written; throws std::runtime_error with the server's message on failure.
long long WriteSampleServerDatabase(const QString& conninfo, int orderCount,
                                    bool replaceTablesWithRows);
