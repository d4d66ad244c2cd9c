/*
 * Produces customers, orders and order lines from one fixed-seed stream of random numbers. The
 * constructor makes the customers and product prices first; nextOrder() then places an order on
 * its day, and nextLines() fills that order's lines using those prices. Because every draw moves
 * the shared state on, adding, removing or reordering a draw changes the data after it. The order
 * count affects only how densely the orders lie in time, so for counts up to 830 a shorter run
 * gives the first orders of a longer one.
 */
#include "SampleGenerator.h"

#include <QDate>
#include <algorithm>
#include <cstdio>

#include "SampleWords.h"

namespace {

constexpr int kCustomerCount = 91;
constexpr int kProductCount = 77;
constexpr int kEmployeeCount = 9;
constexpr int kDaysSpanned = 670;  // orders run over this many days, however many there are
// Lines per order: 0 to 5, weighted so that about 2.6 lines come per order.
constexpr std::array<int, 6> kLineCountWeights = {5, 19, 26, 25, 16, 9};
// The repeated zeros act as weights: three entries in eight leave a line without a discount.
constexpr std::array<float, 8> kDiscounts = {0, 0, 0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f};

template <typename Words>
const char* Pick(const Words& words, int index) {
  return words[static_cast<std::size_t>(index) % words.size()];
}

// Keeps an absent region or postal code null, distinct from an empty text.
QByteArray NullableText(const char* text) {
  return text ? QByteArray(text) : QByteArray();
}

}  // namespace

SampleGenerator::SampleGenerator(int orderCount) : orderCount_(std::max(orderCount, 1)) {
  for (int index = 0; index < kCustomerCount; ++index) customers_.push_back(makeCustomer(index));
  for (int product = 0; product < kProductCount; ++product) {
    // About one product in four has a whole price.
    const std::int64_t dollars = 2 + randomBelow(120);
    // Prices run from 200 to 12199 cents and are drawn once, so a product costs the same in every
    // order.
    productPriceCents_.push_back(dollars * 100 + (chance(25) ? 0 : randomBelow(100)));
  }
}

std::uint64_t SampleGenerator::random() {  // SplitMix64
  // Unsigned arithmetic wraps at 64 bits by definition, so the stream does not vary by platform.
  std::uint64_t value = (state_ += 0x9E3779B97F4A7C15ULL);
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
  return value ^ (value >> 31);
}

SampleCustomer SampleGenerator::makeCustomer(int index) {
  SampleCustomer customer;
  // Five capital letters, made unique by spelling the index in the first two.
  customer.code.append(static_cast<char>('A' + index / 26 % 26));
  // Index 30 gives 'B' and then 'E'; the pairs stay distinct for up to 676 customers.
  customer.code.append(static_cast<char>('A' + index % 26));
  for (int letter = 0; letter < 3; ++letter) {
    customer.code.append(static_cast<char>('A' + randomBelow(26)));
  }
  using namespace sample_words;
  // One random draw per statement: the order of draws must not depend on the compiler.
  customer.receiver = Pick(kSurnames, randomBelow(kSurnames.size()));
  customer.receiver += Pick(kGivenNameCharacters, randomBelow(kGivenNameCharacters.size()));
  if (!chance(20)) {
    customer.receiver += Pick(kGivenNameCharacters, randomBelow(kGivenNameCharacters.size()));
  }
  const Place& place = kPlaces[randomBelow(kPlaces.size())];
  customer.address = Pick(kRoads, randomBelow(kRoads.size()));
  customer.address += Pick(kRoadSections, randomBelow(kRoadSections.size()));
  customer.address += QByteArray::number(1 + randomBelow(300)) + "號";
  if (chance(40)) customer.address += QByteArray::number(2 + randomBelow(18)) + "樓";
  customer.city = place.city;
  customer.region = NullableText(place.region);
  customer.postalCode = NullableText(place.postalCode);
  customer.country = place.country;
  return customer;
}

QByteArray SampleGenerator::date(int dayOffset, bool withTime) {
  int year = 0, month = 0, day = 0;
  QDate(1996, 7, 4).addDays(dayOffset).getDate(&year, &month, &day);
  char text[32];
  int length = 0;
  if (withTime) {
    // These draws happen only when a time is wanted, so withTime also decides where the stream
    // stands afterwards. Hours run from 8 to 18.
    const int hour = 8 + randomBelow(11);
    const int minute = randomBelow(60);
    const int second = randomBelow(60);
    length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day,
                           hour, minute, second);
  } else {
    length = std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  }
  return QByteArray(text, length);
}

SampleOrder SampleGenerator::nextOrder() {
  SampleOrder order;
  // With 415 of 830 orders made, the next falls on day 415 * 670 / 830 = 335. Smaller counts keep
  // this spacing and end earlier. The 64-bit product keeps large counts from overflowing.
  orderDay_ = static_cast<int>(static_cast<std::int64_t>(ordersMade_) * kDaysSpanned /
                               std::max(orderCount_, 830));
  ++ordersMade_;
  order.customer = randomBelow(kCustomerCount);
  order.employee = 1 + randomBelow(kEmployeeCount);
  const bool orderedWithTime = chance(30);
  order.orderDate = date(orderDay_, orderedWithTime);
  const int daysAllowed = chance(80) ? 28 : chance(50) ? 14 : 42;
  order.requiredDate = date(orderDay_ + daysAllowed, false);
  if (!chance(4)) {  // the others are not shipped yet
    const int daysToShip = 1 + randomBelow(35);
    order.shippedDate = date(orderDay_ + daysToShip, chance(20));
  }
  order.shipVia = 1 + randomBelow(3);
  // About one freight in six is a whole amount.
  order.freightCents = chance(15) ? 100 * (1 + randomBelow(300)) : 2 + randomBelow(100000);
  return order;
}

// The result refers to a buffer that the next call clears, so the caller must be done with it by
// then.
const std::vector<SampleLine>& SampleGenerator::nextLines() {
  lines_.clear();
  // The weights add up to 100, so a pick of 0 to 99 always stops inside the array. A pick of 30
  // loses 5 and then 19, leaving 6, which is below 26: two lines.
  int pick = randomBelow(100);
  int count = 0;
  while (pick >= kLineCountWeights[count]) pick -= kLineCountWeights[count++];
  // Counts accepted lines, not attempts. Redrawing repeats must end, as at most 5 of 77 products
  // are needed.
  while (static_cast<int>(lines_.size()) < count) {
    const int product = 1 + randomBelow(kProductCount);
    if (std::any_of(lines_.begin(), lines_.end(),
                    [product](const SampleLine& line) { return line.product == product; })) {
      continue;  // a product appears once per order
    }
    // Braces evaluate left to right, so quantity is drawn before discount with any compiler.
    lines_.push_back({product, productPriceCents_[product - 1], 1 + randomBelow(130),
                      kDiscounts[randomBelow(kDiscounts.size())]});
  }
  return lines_;
}
