/*
 * Checks the parser that turns named markers such as :x in a command into question marks and lists
 * their names in order of appearance. Each case gives one command text and compares both results,
 * so a marker that is replaced but not listed, or listed but not replaced, fails. No database is
 * involved.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "data/ParamParser.h"

namespace {

struct MarkerCase {
  const char* name;
  QString text;
  // The text after parsing: markers become ?, and everything else is kept except that a doubled
  // colon shrinks to one.
  QString sentText;
  // One name for each ? in sentText, in the same order, because values are matched to question
  // marks by position. Repeated names are therefore repeated here.
  QStringList parameterNames;
};

class ParamParserTest : public testing::TestWithParam<MarkerCase> {};

TEST_P(ParamParserTest, FindsMarkersAndReplacesThem) {
  const MarkerCase& markerCase = GetParam();
  const data::ParsedCommand parsed = data::ParseParameterMarkers(markerCase.text);
  EXPECT_EQ(parsed.text, markerCase.sentText);
  EXPECT_EQ(parsed.parameterNames, markerCase.parameterNames);
}

// A name runs until a blank, comma, semicolon, closing parenthesis, carriage return, line feed or
// the end of the text. Other characters belong to it, so a=:x=1 yields the name "x=1" and the text
// a=?. Inside single quotes, double quotes or backticks a colon is plain text, and a doubled quote
// does not end the quoted part. In a::b=:x the first pair becomes one literal colon and just :x is
// a marker. A colon with no name after it stays as it is.
const MarkerCase markerCases[] = {
    {"drill_down_text",
     QStringLiteral("Select * From 訂貨明細 Where \r\n訂單號碼=:OrderNumber\r\n"),
     QStringLiteral("Select * From 訂貨明細 Where \r\n訂單號碼=?\r\n"),
     {QStringLiteral("OrderNumber")}},
    {"name_ends_at_end_of_text",
     QStringLiteral("a=:x"),
     QStringLiteral("a=?"),
     {QStringLiteral("x")}},
    {"name_ends_at_blank",
     QStringLiteral("a=:x and b"),
     QStringLiteral("a=? and b"),
     {QStringLiteral("x")}},
    {"name_ends_at_comma",
     QStringLiteral("in (:x,:y)"),
     QStringLiteral("in (?,?)"),
     {QStringLiteral("x"), QStringLiteral("y")}},
    {"name_ends_at_semicolon",
     QStringLiteral("a=:x;"),
     QStringLiteral("a=?;"),
     {QStringLiteral("x")}},
    {"name_ends_at_closing_parenthesis",
     QStringLiteral("f(:x)"),
     QStringLiteral("f(?)"),
     {QStringLiteral("x")}},
    {"name_ends_at_carriage_return",
     QStringLiteral("a=:x\rb"),
     QStringLiteral("a=?\rb"),
     {QStringLiteral("x")}},
    {"name_ends_at_line_feed",
     QStringLiteral("a=:x\nb"),
     QStringLiteral("a=?\nb"),
     {QStringLiteral("x")}},
    {"name_runs_over_other_characters",
     QStringLiteral("a=:x=1"),
     QStringLiteral("a=?"),
     {QStringLiteral("x=1")}},
    {"doubled_colon_is_literal",
     QStringLiteral("a::b=:x"),
     QStringLiteral("a:b=?"),
     {QStringLiteral("x")}},
    {"colon_inside_single_quotes",
     QStringLiteral("a=':x' and b=:y"),
     QStringLiteral("a=':x' and b=?"),
     {QStringLiteral("y")}},
    {"colon_inside_double_quotes",
     QStringLiteral("\"a:x\"=:y"),
     QStringLiteral("\"a:x\"=?"),
     {QStringLiteral("y")}},
    {"colon_inside_backticks",
     QStringLiteral("`a:x`=:y"),
     QStringLiteral("`a:x`=?"),
     {QStringLiteral("y")}},
    {"doubled_quote_stays_inside_the_quotes",
     QStringLiteral("a='it''s :x' or :y"),
     QStringLiteral("a='it''s :x' or ?"),
     {QStringLiteral("y")}},
    {"other_quotes_inside_quotes_are_text",
     QStringLiteral("a='\"' and b=:x"),
     QStringLiteral("a='\"' and b=?"),
     {QStringLiteral("x")}},
    {"lone_colon_before_terminator_is_kept", QStringLiteral("a : b"), QStringLiteral("a : b"), {}},
    {"lone_colon_at_end_is_kept", QStringLiteral("a:"), QStringLiteral("a:"), {}},
    {"each_marker_is_one_parameter",
     QStringLiteral(":x and :x"),
     QStringLiteral("? and ?"),
     {QStringLiteral("x"), QStringLiteral("x")}},
    {"no_markers",
     QStringLiteral("Select * From 訂貨明細"),
     QStringLiteral("Select * From 訂貨明細"),
     {}},
};

INSTANTIATE_TEST_SUITE_P(Markers, ParamParserTest, testing::ValuesIn(markerCases), CaseName());

}  // namespace
