#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "db/fetch/StoringThread.h"

namespace {

struct Runs {
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;

  db::StoringThread::Batch batch(int number) {
    return [this, number] {
      const std::lock_guard lock(mutex);
      order.push_back(number);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

TEST(StoringThread, OneBatchIsStoredOnTheCallingThreadAtFinish) {
  Runs runs;
  db::StoringThread storing;
  storing.add(runs.batch(1));
  EXPECT_TRUE(runs.order.empty());
  storing.finish();
  EXPECT_EQ(runs.order, std::vector<int>{1});
  EXPECT_EQ(runs.threads.front(), std::this_thread::get_id());
}

TEST(StoringThread, ManyBatchesAreStoredInOrderOnAnotherThread) {
  Runs runs;
  std::vector<int> expected;
  db::StoringThread storing;
  for (int number = 0; number < 200; ++number) {
    storing.add(runs.batch(number));
    expected.push_back(number);
  }
  storing.finish();
  EXPECT_EQ(runs.order, expected);
  for (const std::thread::id thread : runs.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

// A batch that fails is reported to the fetching thread, by a later add or by finish, and nothing
// given after it is stored: its rows would land after a gap.
TEST(StoringThread, AFailedBatchIsRethrownAndStopsTheBatchesAfterIt) {
  std::atomic<int> storedAfterFailure = 0;
  db::StoringThread storing;
  storing.add([] {});
  storing.add([] { throw std::runtime_error("Out of memory"); });
  bool thrown = false;
  try {
    for (int number = 0; number < 100; ++number) {
      storing.add([&storedAfterFailure] { ++storedAfterFailure; });
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    storing.finish();
  } catch (const std::runtime_error& error) {
    thrown = true;
    EXPECT_STREQ(error.what(), "Out of memory");
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(storedAfterFailure, 0);
}

// The fetch itself failed: the batches still waiting are dropped and the thread ends once the
// batch it is storing is done.
TEST(StoringThread, EndingWithoutFinishDropsWhatWaits) {
  std::atomic<int> stored = 0;
  std::atomic<bool> release = false;
  std::thread releaser;
  {
    db::StoringThread storing;
    storing.add([&release] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    storing.add([&stored] { ++stored; });
    storing.add([&stored] { ++stored; });
    releaser = std::thread([&release] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      release = true;
    });
  }
  releaser.join();
  EXPECT_EQ(stored, 0);
}

}  // namespace
