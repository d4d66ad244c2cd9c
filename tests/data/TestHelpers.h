#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>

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
