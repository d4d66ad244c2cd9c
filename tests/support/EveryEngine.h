#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "EngineDatabase.h"

// Value-parameterised tests that run once on each engine, with the engine's name in the test's
// name.
inline auto EveryEngine() {
  return testing::Values(Engine::Sqlite, Engine::Postgres);
}

inline void PrintTo(Engine engine, std::ostream* out) {
  *out << EngineName(engine);
}

struct EngineNamer {
  std::string operator()(const testing::TestParamInfo<Engine>& info) const {
    return EngineName(info.param);
  }
};

// Names a case of a table that runs on every engine: "SQLite_" or "PostgreSQL_" and the case's
// `name`.
struct EngineAndCaseNamer {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<std::tuple<Engine, Case>>& info) const {
    return EngineName(std::get<0>(info.param)) + "_" + std::string(std::get<1>(info.param).name);
  }
};

// Runs the TEST_Ps of `suite` (parameter: Engine) on every engine.
#define ON_EVERY_ENGINE(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, EveryEngine(), EngineNamer())

// Runs the TEST_Ps of `suite` (parameter: std::tuple<Engine, Case>) for every case on every
// engine.
#define ON_EVERY_ENGINE_FOR_EACH(suite, cases)                                     \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, testing::Combine(EveryEngine(), cases), \
                           EngineAndCaseNamer())
