#pragma once

#include <chrono>
#include <cstddef>

namespace db {

// The numbers the fetch is tuned by, each beside the benchmark that shows what changing it does
// (a case of orders-bench, built from bench/, or a script in bench/). Every part of the layer
// may read them; they depend on nothing, so they sit at the layer's root.

// Rows enough for the first screen of any window: bench/first-rows.sh, CursorOpenUntilFirstRow.
constexpr int kFirstRows = 200;
// How long an open waits for kFirstRows once some rows have come: bench/first-rows.sh.
constexpr std::chrono::milliseconds kFirstRowsBudget{100};

// SQLite rows per batch handed to storing, few enough to stay in cache: CursorOpenTable.
constexpr int kBatchRows = 512;
// COPY rows taken under one lock the window's thread may wait for: ServerCursorOpenTable.
constexpr int kRowsPerAppend = 256;
// Batches queued before the fetch waits, for a storer briefly off its core: CursorOpenTable.
constexpr std::size_t kMostWaiting = 8;
// Large blocks (16 MiB in all) a helper keeps touched ahead of the store: CursorOpenTable.
constexpr std::size_t kReadyAhead = 8;

// Rows per page of a table read in pages, so the page looked at comes at once: bench/places.sh.
constexpr int kPageRows = 8192;
// Connections at most reading a table's pages side by side: CursorOpenTable, ServerCursorOpenTable.
constexpr unsigned kMostPageReaders = 8;

}  // namespace db
