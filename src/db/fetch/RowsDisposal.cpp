/*
 * Deletes each set of rows on a thread, joining the previous one first, since assigning over a
 * joinable std::thread terminates the program.
 */
#include "RowsDisposal.h"

#include <system_error>

namespace db {

RowsDisposal::~RowsDisposal() {
  if (thread_.joinable()) thread_.join();
}

void RowsDisposal::dispose(std::unique_ptr<FetchedRows> rows) {
  if (thread_.joinable()) thread_.join();
  auto* released = rows.release();
  try {
    thread_ = std::thread([released] { delete released; });
  } catch (const std::system_error&) {
    delete released;
  }
}

}  // namespace db
