#pragma once

#include <QByteArray>
#include <cstdint>

struct pg_conn;

// Rows for a running "COPY ... FROM STDIN" in PostgreSQL's text format, sent to the server in
// large pieces: one call per piece rather than per row keeps a million rows a matter of seconds.
class CopyTextRows {
 public:
  explicit CopyTextRows(pg_conn* connection);

  void addText(const QByteArray& text);  // a null QByteArray adds null
  void addInteger(std::int64_t value);
  void addCents(std::int64_t cents);  // an exact decimal amount
  void addSingle(float value);        // the single-precision value itself, read back unchanged
  void endRow();
  // Sends what is left and ends the copy; throws std::runtime_error with the server's message.
  void finish();

 private:
  void separate();
  void send();

  pg_conn* connection_;
  QByteArray pending_;       // rows not yet sent
  bool rowStarted_ = false;  // a value of the current row is in pending_
};
