/*
 * Runs forms::MissingDisplay() under a table of environments and compares the optional reason it
 * returns with the expected one; no value means nothing is missing. Each case gets its own
 * temporary runtime folder, with a file under the socket's name if the case asks for one, and only
 * then are the four variables set. They belong to the whole process, so an object holds the old
 * values and puts them back when the test body ends, also when it ends early.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "forms/DisplayCheck.h"

namespace {

// Sets environment variables for the life of the object, and restores them afterwards.
class EnvironmentSettings {
 public:
  explicit EnvironmentSettings(
      std::vector<std::pair<const char*, std::optional<QByteArray>>> settings) {
    for (const auto& [name, value] : settings) {
      // qgetenv gives an empty array both for an unset variable and for an empty one, so the
      // separate check is what lets an unset variable become unset again.
      saved_.push_back({name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt});
      set(name, value);
    }
  }
  ~EnvironmentSettings() {
    for (const auto& [name, value] : saved_) set(name, value);
  }

 private:
  static void set(const char* name, const std::optional<QByteArray>& value) {
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }

  // The names are kept as bare pointers, so they must outlive this object; string literals do.
  // List each name once, since a second entry would save the value that the first had just set.
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

struct DisplayCase {
  const char* name;
  std::optional<QByteArray> platform;        // QT_QPA_PLATFORM
  std::optional<QByteArray> display;         // DISPLAY
  std::optional<QByteArray> waylandDisplay;  // WAYLAND_DISPLAY, a socket name in the runtime folder
  bool makeWaylandSocket;                    // whether that socket exists
  // The expected reason, or no value where the platform can start.
  std::optional<QString> missing;
};

class MissingDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(MissingDisplay, TellsWhyThePlatformHasNoDisplay) {
  const DisplayCase& test = GetParam();
  QTemporaryDir runtimeFolder;
  ASSERT_TRUE(runtimeFolder.isValid());
  if (test.makeWaylandSocket) {
    // A plain empty file takes the socket's place. A case without a name gets "wayland-0", the
    // name Wayland clients fall back to.
    QFile socket(
        runtimeFolder.filePath(QString::fromUtf8(test.waylandDisplay.value_or("wayland-0"))));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  }
  // Declared after the folder, so the variables are restored before the folder is deleted.
  EnvironmentSettings environment({{"QT_QPA_PLATFORM", test.platform},
                                   {"DISPLAY", test.display},
                                   {"WAYLAND_DISPLAY", test.waylandDisplay},
                                   {"XDG_RUNTIME_DIR", runtimeFolder.path().toUtf8()}});
  EXPECT_EQ(forms::MissingDisplay(), test.missing);
}

// In "wayland;offscreen" the first platform has no socket, but the second needs no display, so
// nothing is reported. With no platform named, a Wayland socket is enough even though DISPLAY is
// unset.
INSTANTIATE_TEST_SUITE_P(
    Platforms, MissingDisplay,
    testing::Values(DisplayCase{"OffscreenNeedsNone", "offscreen", std::nullopt, std::nullopt,
                                false, std::nullopt},
                    DisplayCase{"OffscreenWithOptionsNeedsNone", "offscreen:fontconfig",
                                std::nullopt, std::nullopt, false, std::nullopt},
                    DisplayCase{"DefaultWithoutAnyDisplay", std::nullopt, std::nullopt,
                                std::nullopt, false, QStringLiteral("DISPLAY is not set")},
                    DisplayCase{"X11WithoutDisplay", "xcb", std::nullopt, std::nullopt, false,
                                QStringLiteral("DISPLAY is not set")},
                    DisplayCase{"X11DisplayNobodyServes", "xcb", ":29999", std::nullopt, false,
                                QStringLiteral("cannot open display \":29999\"")},
                    DisplayCase{"DefaultWithAWaylandSocket", std::nullopt, std::nullopt,
                                "wayland-7", true, std::nullopt},
                    DisplayCase{"DefaultWaylandSocket", std::nullopt, std::nullopt, std::nullopt,
                                true, std::nullopt},
                    DisplayCase{"WaylandSocketMissing", "wayland", std::nullopt, "wayland-7", false,
                                QStringLiteral("cannot open display \"wayland-7\"")},
                    DisplayCase{"WaylandThenOffscreen", "wayland;offscreen", std::nullopt,
                                std::nullopt, false, std::nullopt}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

}  // namespace
