#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

// Ends the run when a property does not hold; libFuzzer keeps the input that did it.
inline void RequireProperty(bool holds, const QString& what) {
  if (holds) return;
  std::fprintf(stderr, "broken property: %s\n", what.toUtf8().constData());
  std::abort();
}

inline QString FuzzText(const unsigned char* data, std::size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
