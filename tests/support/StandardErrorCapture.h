#pragma once

#include <QString>
#include <QTemporaryFile>

// Sends what the process writes to standard error into a file while it exists, and gives it
// back; standard error is restored afterwards.
class StandardErrorCapture {
 public:
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // Everything written so far, as UTF-8 text.
  QString Text();

 private:
  QTemporaryFile file_;
  int savedStandardError_ = -1;  // a duplicate of the original descriptor 2
};
