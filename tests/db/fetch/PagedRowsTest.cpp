// A snapshot whose rows are counted at once and whose values come in pages, in any order: the page
// the reader looks at before the others, each at its place, and rows this program inserts or
// removes meanwhile beside them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "db/fetch/FetchedRows.h"

namespace {

using db::FetchedRows;
using db::RowSink;
using db::RowStore;
using db::StoredCell;

constexpr int kPageRows = 100;

// Rows numbered `first` on, one number column holding 10 * the row's place in the snapshot.
RowStore NumberedRows(int first, int count) {
  RowStore rows({RowStore::Storage::Number});
  for (int row = first; row < first + count; ++row) {
    rows.appendCell(0, StoredCell::Integer(10 * row));
    rows.endAppendedRow();
  }
  return rows;
}

int NumberAt(const RowStore& store, int position) {
  return static_cast<int>(store.value(position, 0).integer);
}

TEST(PagedRowStore, PagesPlacedInAnyOrderReadAtTheirPlacesAndTheRestIsNotThereYet) {
  RowStore store = NumberedRows(0, kPageRows);  // the first page, read in order before the count
  store.beginPages(350, kPageRows);
  EXPECT_EQ(store.rowCount(), 350);
  EXPECT_EQ(store.pageCount(), 4);
  EXPECT_EQ(store.presentRows(), kPageRows);
  store.placePage(3, NumberedRows(300, 50));
  EXPECT_EQ(NumberAt(store, 99), 990);
  EXPECT_EQ(NumberAt(store, 349), 3490);
  EXPECT_FALSE(store.present(150));
  EXPECT_TRUE(store.value(150, 0).isNull());
  store.placePage(1, NumberedRows(100, kPageRows));
  EXPECT_EQ(NumberAt(store, 150), 1500);
  EXPECT_EQ(store.presentRows(), 250);
  EXPECT_EQ(store.pageOf(250), 2);
}

TEST(PagedRowStore, APageOfTheWrongSizeOrPlacedTwiceIsRefused) {
  RowStore store({RowStore::Storage::Number});
  store.beginPages(150, kPageRows);
  EXPECT_THROW(store.placePage(1, NumberedRows(100, 49)), std::logic_error);
  store.placePage(1, NumberedRows(100, 50));
  EXPECT_THROW(store.placePage(1, NumberedRows(100, 50)), std::logic_error);
  EXPECT_THROW(NumberedRows(0, 3).beginPages(150, kPageRows), std::logic_error)
      << "rows already there that are not the first page, whole";
}

// Rows this program inserts and removes while pages still come shift the rows after them, and a
// page that comes afterwards still lands where its rows are shown now.
TEST(PagedRowStore, InsertedAndRemovedRowsMoveTheSnapshotRowsThatComeLater) {
  RowStore store = NumberedRows(0, kPageRows);
  store.beginPages(300, kPageRows);
  store.appendCell(0, StoredCell::Integer(-1));
  store.placeAppendedRow(50);  // an insert in the first page
  store.removeRow(0);
  store.placePage(2, NumberedRows(200, kPageRows));
  EXPECT_EQ(store.rowCount(), 300);
  EXPECT_EQ(NumberAt(store, 49), -1);
  EXPECT_EQ(NumberAt(store, 200), 2000);
  EXPECT_EQ(store.positionOfSnapshotRow(200), 200);
  EXPECT_EQ(store.positionOfSnapshotRow(0), -1) << "removed";
  EXPECT_EQ(store.positionOfSnapshotRow(1), 0);
  EXPECT_EQ(store.pageOf(49), -1) << "the inserted row belongs to no page";
  EXPECT_THROW(store.removeRow(150), std::logic_error) << "a row not yet come";
}

// A fetch of `pages` pages that reads a page only once the test lets it, recording the order in
// which it took them, so that the test can ask for a page in between.
class GatedPageFetch {
 public:
  explicit GatedPageFetch(int pages) : pages_(pages) {}

  FetchedRows::Fetch fetch() {
    return [this](RowSink& sink) {
      std::vector<qint64> firstKeys;
      for (int page = 0; page < pages_; ++page) firstKeys.push_back(10 * page * kPageRows);
      sink.beginPages(RowStore({RowStore::Storage::Number}), pages_ * kPageRows, kPageRows,
                      firstKeys);
      for (;;) {
        while (allowed_.load() <= taken()) {
          if (stop_.load()) return;
          std::this_thread::yield();
        }
        const int page = sink.nextPage();
        if (page < 0) return;
        record(page);
        sink.placePage(page, NumberedRows(page * kPageRows, kPageRows));
      }
    };
  }

  void allow(int pages) { allowed_ = pages; }
  void allowEvery() { allowed_ = pages_ + 1; }
  void stop() { stop_ = true; }
  std::vector<int> order() {
    const std::lock_guard lock(mutex_);
    return order_;
  }

 private:
  int taken() {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(order_.size());
  }
  void record(int page) {
    const std::lock_guard lock(mutex_);
    order_.push_back(page);
  }

  const int pages_;
  std::atomic<int> allowed_{2};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<int> order_;
};

TEST(PagedFetch, BothEndsComeFirstThenThePageLookedAtThenTheRestInOrder) {
  GatedPageFetch gate(8);
  FetchedRows fetched(gate.fetch());
  EXPECT_TRUE(fetched.countedAtOnce());
  EXPECT_EQ(fetched.storedRows(), 8 * kPageRows);
  fetched.waitForRow(8 * kPageRows - 1);  // the open waits for it only so long
  EXPECT_EQ(gate.order(), (std::vector<int>{0, 7}));
  // Looked at before it came: null for now, and the next page read.
  EXPECT_TRUE(fetched.valueAt(5 * kPageRows + 3, 0).isNull());
  gate.allow(3);
  fetched.waitForRow(5 * kPageRows + 3);
  EXPECT_EQ(fetched.valueAt(5 * kPageRows + 3, 0).integer, 10 * (5 * kPageRows + 3));
  gate.allowEvery();
  fetched.waitForEnd();
  EXPECT_EQ(gate.order(), (std::vector<int>{0, 7, 5, 1, 2, 3, 4, 6}));
  EXPECT_EQ(fetched.presentRows(), 8 * kPageRows);
}

TEST(PagedFetch, ARowIsFoundByItsKeyWaitingOnlyForItsOwnPage) {
  GatedPageFetch gate(8);
  FetchedRows fetched(gate.fetch());
  // Keys are 10 * the row's place: page 4 holds 4000 to 4990. Asked for first, so that the page
  // the gate lets through next is that one.
  EXPECT_TRUE(fetched.valueAt(437, 0).isNull());
  gate.allow(3);
  EXPECT_EQ(fetched.placeOfKey(0, 10 * 437), 437);
  EXPECT_EQ(gate.order(), (std::vector<int>{0, 7, 4}));
  EXPECT_EQ(fetched.placeOfKey(0, 10 * 437 + 5), -1) << "between two keys";
  EXPECT_EQ(fetched.placeOfKey(0, -10), -1) << "before the first";
  gate.stop();
}

// A large file's rows are counted before their keys are read: a row looked for by its key is then
// not yet known rather than missing, and found once they have come.
TEST(PagedFetch, ARowLookedForBeforeTheKeysAreKnownIsFoundOnceTheyAre) {
  FetchedRows fetched([](RowSink& sink) {
    sink.beginPages(RowStore({RowStore::Storage::Number}), 4 * kPageRows, kPageRows, {});
    sink.placePage(0, NumberedRows(0, kPageRows));
    sink.placePage(3, NumberedRows(3 * kPageRows, kPageRows));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sink.setFirstKeys({0, 10 * kPageRows, 20 * kPageRows, 30 * kPageRows});
    for (int page = sink.nextPage(); page >= 0; page = sink.nextPage()) {
      sink.placePage(page, NumberedRows(page * kPageRows, kPageRows));
    }
  });
  EXPECT_EQ(fetched.placeOfKey(0, 10 * (2 * kPageRows + 5)), FetchedRows::kPlaceNotYetKnown);
  fetched.waitForEnd();
  EXPECT_EQ(fetched.placeOfKey(0, 10 * (2 * kPageRows + 5)), 2 * kPageRows + 5);
}

TEST(PagedFetch, AFetchStoppedWhilePagesAreMissingEndsAndTheWaitForARowReturns) {
  GatedPageFetch gate(8);
  auto fetched = std::make_unique<FetchedRows>(gate.fetch());
  gate.stop();
  fetched->waitForRow(3 * kPageRows);  // the fetch ended without it: nothing to wait for
  EXPECT_FALSE(fetched->arriving());
  EXPECT_TRUE(fetched->valueAt(3 * kPageRows, 0).isNull());
  fetched.reset();
}

}  // namespace
