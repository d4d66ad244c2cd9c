/*
 * Keeps one process-wide atomic count; relaxed order suffices, as it guards no other data.
 */
#include "RoundTrips.h"

#include <atomic>

namespace db {
namespace {

std::atomic<std::int64_t> roundTrips{0};

}  // namespace

std::int64_t RoundTrips() {
  return roundTrips.load(std::memory_order_relaxed);
}

void CountRoundTrip() {
  roundTrips.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace db
