/*
 * Points descriptor 2 at a temporary file, so that output written past stdio is caught too, and
 * puts the saved descriptor back at the end.
 */
#include "StandardErrorCapture.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

StandardErrorCapture::StandardErrorCapture() {
  if (!file_.open()) throw std::runtime_error("cannot make a file for standard error");
  // Text buffered earlier still goes to the old destination.
  std::fflush(stderr);
  savedStandardError_ = dup(STDERR_FILENO);
  if (savedStandardError_ < 0 || dup2(file_.handle(), STDERR_FILENO) < 0) {
    throw std::runtime_error("cannot redirect standard error");
  }
}

StandardErrorCapture::~StandardErrorCapture() {
  std::fflush(stderr);
  dup2(savedStandardError_, STDERR_FILENO);
  close(savedStandardError_);
}

QString StandardErrorCapture::Text() {
  std::fflush(stderr);
  // Descriptor 2 shares this file position; reading to the end puts it back where later output
  // must go on.
  file_.seek(0);
  return QString::fromUtf8(file_.readAll());
}
