// The rows of a result that arrive from a fetch on a thread of its own, read meanwhile by the
// window's thread: in order and whole, stopped when nobody wants them, a failure part way told
// once with the rows before it kept, and a fetch run where it is asked when no thread can be had.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "db/fetch/FetchedRows.h"

namespace {

using db::FetchedRows;
using db::RowSink;
using db::RowStore;
using db::StoredCell;

// A fetch of `rows` rows of one number column, numbered from 0, appended `batch` at a time; it
// throws `failure` after `failAfter` rows, and stops appending (without ending) when `endless`.
struct NumberFetch {
  int rows = 0;
  int batch = 64;
  int failAfter = -1;
  bool endless = false;

  void operator()(RowSink& sink) const {
    sink.begin(RowStore({RowStore::Storage::Number}));
    for (int next = 0; endless || next < rows; next += batch) {
      if (next == failAfter) throw std::bad_alloc();
      sink.append([next, this](RowStore& store) {
        for (int row = next; row < next + batch && (endless || row < rows); ++row) {
          store.appendCell(0, StoredCell::Integer(row));
          store.endAppendedRow();
        }
      });
      std::this_thread::yield();
    }
  }
};

void ExpectNumberedInOrder(FetchedRows& fetched, int rows) {
  fetched.withStore([rows](const RowStore& store) {
    ASSERT_EQ(store.rowCount(), rows);
    for (int row = 0; row < rows; ++row) ASSERT_EQ(store.value(row, 0).integer, row) << row;
  });
}

TEST(FetchedRows, RowsArriveWholeAndInOrderWhileTheReaderWaitsForMore) {
  FetchedRows fetched(NumberFetch{.rows = 50000}, 200);
  EXPECT_GE(fetched.storedRows(), 1);
  for (int wanted = 1000; wanted <= 50000; wanted += 7000) {
    fetched.waitForRows(wanted);
    EXPECT_GE(fetched.storedRows(), wanted);
  }
  fetched.waitForEnd();
  EXPECT_FALSE(fetched.arriving());
  EXPECT_FALSE(fetched.failureUntold());
  ExpectNumberedInOrder(fetched, 50000);
}

TEST(FetchedRows, SeveralFetchesAtOnceEachKeepTheirOwnRows) {
  std::vector<std::unique_ptr<FetchedRows>> fetches;
  for (int fetch = 1; fetch <= 4; ++fetch) {
    fetches.push_back(std::make_unique<FetchedRows>(NumberFetch{.rows = fetch * 10000}));
  }
  // Another thread reads as well, as the accessibility bus's questions would.
  std::atomic<bool> reading = true;
  std::thread reader([&] {
    while (reading) {
      for (const auto& fetched : fetches) fetched->storedRows();
    }
  });
  for (int fetch = 1; fetch <= 4; ++fetch) {
    fetches[fetch - 1]->waitForEnd();
    ExpectNumberedInOrder(*fetches[fetch - 1], fetch * 10000);
  }
  reading = false;
  reader.join();
}

TEST(FetchedRows, AFetchNobodyWantsAnyMoreStopsWithoutAFailure) {
  auto fetched = std::make_unique<FetchedRows>(NumberFetch{.endless = true});
  fetched->waitForRows(5000);
  EXPECT_TRUE(fetched->arriving());
  fetched.reset();  // returns once the fetching thread has ended
}

TEST(FetchedRows, AFailedAllocationPartWayIsToldOnceAndTheRowsBeforeItStay) {
  FetchedRows fetched(NumberFetch{.rows = 100000, .failAfter = 6400}, 10);
  fetched.waitForEnd();
  EXPECT_TRUE(fetched.failureUntold());
  ExpectNumberedInOrder(fetched, 6400);
  const std::exception_ptr failure = fetched.takeFailure();
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure), std::bad_alloc);
  EXPECT_FALSE(fetched.takeFailure()) << "told once";
  EXPECT_FALSE(fetched.failureUntold());
}

TEST(FetchedRows, AFailureBeforeTheFirstRowFailsTheOpenItself) {
  EXPECT_THROW(FetchedRows(NumberFetch{.rows = 100, .failAfter = 0}), std::bad_alloc);
}

TEST(FetchedRows, WithoutAThreadToBeHadEveryRowIsFetchedBeforeTheOpenReturns) {
  FetchedRows::SetThreadsUnavailableForTests(true);
  FetchedRows fetched(NumberFetch{.rows = 30000}, 200);
  FetchedRows::SetThreadsUnavailableForTests(false);
  EXPECT_FALSE(fetched.arriving());
  ExpectNumberedInOrder(fetched, 30000);
}

// Waiting under the lock would never end: the fetch needs the lock to store a row.
TEST(FetchedRows, AWaitMadeUnderTheRowsLockIsRefusedInsteadOfHanging) {
  FetchedRows fetched(NumberFetch{.endless = true});
  fetched.withStore([&](const RowStore&) {
    EXPECT_THROW(fetched.waitForRows(std::numeric_limits<int>::max()), std::logic_error);
    EXPECT_THROW(fetched.waitForEnd(), std::logic_error);
  });
}

}  // namespace
