#pragma once

#include <cstdint>
#include <string>

// The sample database with `orderCount` orders, made once in /tmp by the sample tool.
std::string BenchDatabasePath(int orderCount);

// What the rows of the orders table hold, counted as the memory goal counts them: 8 bytes for
// each number or date and 2 for each character of text; nulls count nothing.
std::int64_t OrdersValueBytes(int orderCount);

// Heap bytes in use by this process now (glibc's accounting).
std::int64_t HeapBytesInUse();

// The orders table's name and the select the bare loop steps.
extern const char* const kOrdersTable;
extern const char* const kSelectOrders;
