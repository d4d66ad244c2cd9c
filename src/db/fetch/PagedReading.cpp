/*
 * Works out page keys, reader counts and row counts for reads in pages, and throws the errors such
 * reads share.
 */
#include "PagedReading.h"

#include <QString>
#include <algorithm>
#include <thread>

#include "db/api/DatabaseError.h"

namespace db {

std::vector<qint64> FirstKeysOfPages(const std::vector<qint64>& keys) {
  std::vector<qint64> firstKeys;
  const int pages = PageCount(static_cast<int>(keys.size()));
  firstKeys.reserve(pages);
  // For example, 2 * kPageRows + 1 keys make three pages, the last holding one row.
  for (int page = 0; page < pages; ++page) firstKeys.push_back(keys[page * kPageRows]);
  return firstKeys;
}

unsigned PageReaderCount(int work) {
  // hardware_concurrency() may return 0 when it cannot tell; with 8 processors and `work` 3, at
  // most 3 readers result.
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  return std::min({kMostPageReaders, processors > 1 ? processors - 1 : 1u,
                   static_cast<unsigned>(std::max(work, 1))});
}

int PagedRowCount(qint64 rows) {
  if (rows > kMostPagedRows) {
    ThrowDatabaseError(QStringLiteral("The table has more rows than can be shown."));
  }
  return static_cast<int>(rows);
}

void ThrowTableChangedWhileRead() {
  ThrowDatabaseError(
      QStringLiteral("The table changed while its rows were read. Refresh reads them again."));
}

}  // namespace db
