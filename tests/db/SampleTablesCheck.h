#pragma once

#include "db/Connection.h"

// Checks that the sample tool's two tables, with `orderCount` orders, read on `connection` as
// the program's fields expect them: names, types, sizes, the first order number, and rows that
// can be written back. Reports failures as GoogleTest failures.
void ExpectSampleTablesAsTheProgramReadsThem(db::Connection& connection, int orderCount);
