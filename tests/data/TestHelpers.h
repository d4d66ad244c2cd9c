#pragma once

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <string>

// Sets the user's locale for one test and puts the usual one back afterwards.
class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

// Names each row of a table of cases after the row's `name`.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// The message of the `Failure` that `action` raises; a test failure when it raises none.
template <typename Failure, typename Action>
QString MessageOf(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Message();
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}
