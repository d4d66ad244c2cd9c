#pragma once

#include "EngineDatabase.h"
#include "db/api/Connection.h"

// Checks that the sample tool's two tables, with `orderCount` orders, read on `connection` as
// the program's fields expect them: names, types, sizes, the first order number, and rows that
// can be written back. Reports failures as GoogleTest failures.
void ExpectSampleTablesAsTheProgramReadsThem(db::Connection& connection, int orderCount);

// Checks that the sample tool's tables on `connection` (of `engine`) keep their own rules, as
// the program writes rows through the engine: every line's order exists; a line for an order that
// does not exist, without an order number, or with a price, quantity or discount out of range is
// refused with the engine's message and nothing is stored; deleting an order deletes its lines.
// Changes the tables.
void ExpectSampleRulesKept(db::Connection& connection, Engine engine);
