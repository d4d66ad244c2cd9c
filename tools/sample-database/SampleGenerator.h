#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// One customer, its texts in UTF-8 as they are written; a null QByteArray writes null.
struct SampleCustomer {
  QByteArray code;  // five capital letters
  QByteArray receiver;
  QByteArray address;
  QByteArray city;
  QByteArray region;
  QByteArray postalCode;
  QByteArray country;
};

struct SampleOrder {
  int customer = 0;  // index into customers()
  int employee = 0;
  QByteArray orderDate;     // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"
  QByteArray requiredDate;  // "YYYY-MM-DD"
  QByteArray shippedDate;   // null when not shipped yet
  int shipVia = 0;
  std::int64_t freightCents = 0;
};

struct SampleLine {
  int product = 0;  // distinct within an order
  std::int64_t unitPriceCents = 0;
  int quantity = 0;
  float discount = 0;
};

// Deterministic synthetic orders: the same order count always gives the same rows. Orders and
// their lines are made in sequence: call nextOrder() and then nextLines() for each order.
class SampleGenerator {
 public:
  explicit SampleGenerator(int orderCount);

  const std::vector<SampleCustomer>& customers() const { return customers_; }
  SampleOrder nextOrder();
  // The lines of the order made last; some orders have none.
  const std::vector<SampleLine>& nextLines();

 private:
  std::uint64_t random();
  int randomBelow(int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); }
  bool chance(int percent) { return randomBelow(100) < percent; }
  SampleCustomer makeCustomer(int index);
  QByteArray date(int dayOffset, bool withTime);

  std::uint64_t state_ = 0x5EED0F0DE125ULL;  // the generator's fixed seed
  int orderCount_;
  int ordersMade_ = 0;
  int orderDay_ = 0;  // day offset of the order made last
  std::vector<SampleCustomer> customers_;
  std::vector<std::int64_t> productPriceCents_;  // by product number - 1
  std::vector<SampleLine> lines_;
};
