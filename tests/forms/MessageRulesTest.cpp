/*
 * Fixes the rules for three kinds of text: the full stop added to a message, the title made from a
 * program's path, and the report of a fatal error. They are plain functions from input to text, so
 * no window is opened. The first two share one case type and one naming function; the report tests
 * also rely on the full stop rule, as their messages come in without one.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "forms/ApplicationTitle.h"
#include "forms/FatalReport.h"
#include "forms/MessageText.h"

namespace {

struct TextCase {
  const char* name;
  QString input;
  QString expected;
};

// GoogleTest accepts only letters, digits and underscores here, and each name must be unique
// within its suite.
std::string caseName(const testing::TestParamInfo<TextCase>& info) {
  return info.param.name;
}

class ClosingPeriod : public testing::TestWithParam<TextCase> {};

TEST_P(ClosingPeriod, AppendsOnlyAfterCharactersAboveTheFullStop) {
  EXPECT_EQ(forms::WithClosingPeriod(GetParam().input), GetParam().expected);
}

// The last character's code decides. Line break, blank, "!" and ")" lie below "." (0x2E) and get
// nothing, nor does "." itself. "/" is 0x2F, just above, so "a/" becomes "a/.". Empty text stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, ClosingPeriod,
    testing::Values(TextCase{"EndsWithFullStop", "Done.", "Done."},
                    TextCase{"EndsWithLetter", "Field not found", "Field not found."},
                    TextCase{"EndsWithDigit", "Error 42", "Error 42."},
                    TextCase{"EndsWithChineseCharacter", QString::fromUtf8("找不到訂單"),
                             QString::fromUtf8("找不到訂單.")},
                    TextCase{"EndsWithExclamationMark", "Stop!", "Stop!"},
                    TextCase{"EndsWithClosingParenthesis", "(none)", "(none)"},
                    TextCase{"EndsWithBlank", "trailing ", "trailing "},
                    TextCase{"EndsWithLineBreak", "line\n", "line\n"},
                    TextCase{"EndsWithSlash", "a/", "a/."}, TextCase{"Empty", "", ""}),
    caseName);

class Title : public testing::TestWithParam<TextCase> {};

TEST_P(Title, IsTheFileNameCutAtTheFirstDotInTitleCase) {
  EXPECT_EQ(forms::TitleFromProgramPath(GetParam().input), GetParam().expected);
}

// Both kinds of slash end a folder. "/a/b/my.orders.bin" gives "my.orders.bin", then "my", then
// "My"; letters after the first become small, so "OrDeRs2" gives "Orders2".
INSTANTIATE_TEST_SUITE_P(
    ProgramPaths, Title,
    testing::Values(TextCase{"PlainName", "orders", "Orders"},
                    TextCase{"UpperCaseWithExtension", "ORDERS.EXE", "Orders"},
                    TextCase{"FolderAndSeveralDots", "/a/b/my.orders.bin", "My"},
                    TextCase{"WindowsFolder", "C:\\Program Files\\Orders.exe", "Orders"},
                    TextCase{"MixedCase", "/tmp/OrDeRs2", "Orders2"}),
    caseName);

TEST(FatalReport, NamesTheClassTheModuleThePlaceAndTheMessage) {
  const auto error = std::make_exception_ptr(core::EOleSysError(
      "Error creating object.  Please verify that the Microsoft Data Access Components 2.1 (or "
      "later) have been properly installed"));
  EXPECT_EQ(forms::FatalReportText(error, "orders", "while creating Form1"),
            "Exception EOleSysError in module orders while creating Form1.\n\n"
            "Error creating object.  Please verify that the Microsoft Data Access Components 2.1 "
            "(or later) have been properly installed.");
}

// A standard exception keeps its namespace in the report, while EOleSysError above appears without
// one.
TEST(FatalReport, NamesAStandardExceptionByItsType) {
  const auto error = std::make_exception_ptr(std::runtime_error("broken"));
  EXPECT_EQ(forms::FatalReportText(error, "orders", "while running"),
            "Exception std::runtime_error in module orders while running.\n\nbroken.");
}

}  // namespace
