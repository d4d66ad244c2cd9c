/*
 * Gathers rows as COPY text in memory and passes them to libpq in pieces. The add methods share
 * one separator rule, and endRow() closes the row and sends once enough is pending. The connection
 * must already be in COPY FROM STDIN, and finish() must come last, or the remaining rows stay
 * unsent.
 */
#include "CopyTextRows.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

#include "CopyTextField.h"
#include "ServerError.h"

namespace {

constexpr qsizetype kPieceBytes = 256 * 1024;

}  // namespace

CopyTextRows::CopyTextRows(pg_conn* connection) : connection_(connection) {
  // The extra room takes the row that crosses the threshold, usually without reallocating.
  pending_.reserve(kPieceBytes + 4096);
}

void CopyTextRows::separate() {
  if (rowStarted_) pending_.append('\t');
  rowStarted_ = true;
}

void CopyTextRows::addText(const QByteArray& text) {
  separate();
  AppendCopyTextField(pending_, text);
}

void CopyTextRows::addInteger(std::int64_t value) {
  separate();
  pending_.append(QByteArray::number(static_cast<qlonglong>(value)));
}

void CopyTextRows::addCents(std::int64_t cents) {
  separate();
  char text[32];
  // The sign is written apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05".
  const int length = std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                                   static_cast<long long>(std::llabs(cents) / 100),
                                   static_cast<long long>(std::llabs(cents) % 100));
  pending_.append(text, length);
}

void CopyTextRows::addSingle(float value) {
  separate();
  // Nine significant digits name every single-precision value exactly.
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  pending_.append(text, length);
}

void CopyTextRows::endRow() {
  pending_.append('\n');
  rowStarted_ = false;
  if (pending_.size() >= kPieceBytes) send();
}

void CopyTextRows::send() {
  if (pending_.isEmpty()) return;
  if (PQputCopyData(connection_, pending_.constData(), static_cast<int>(pending_.size())) != 1) {
    ThrowServerError(connection_);
  }
  pending_.resize(0);  // keeps the memory for the next piece
}

void CopyTextRows::finish() {
  send();
  // A null message ends the copy normally; a text would make the server fail it.
  if (PQputCopyEnd(connection_, nullptr) != 1) ThrowServerError(connection_);
  CheckResults(connection_);
}
