/*
 * Checks how db::ConnectionString splits a text of key=value pairs into settings. Each row of the
 * table at the end becomes one test, which parses the row's text and looks its key up through both
 * contains() and value(). The rows cover quoting, blanks, letter case, empty pairs, repeated keys
 * and text beyond ASCII.
 */
#include <gtest/gtest.h>

#include "GoogleTestSupport.h"
#include "db/api/ConnectionString.h"

namespace {

struct ParseCase {
  const char* name;
  const char* text;
  const char* key;
  const char* expected;  // nullptr: the key is absent
};

class ConnectionStringParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionStringParse, FindsTheValue) {
  const ParseCase& parameters = GetParam();
  const db::ConnectionString settings(QString::fromUtf8(parameters.text));
  const QString key = QString::fromUtf8(parameters.key);
  // An absent key and an empty value both read as "" from value(), so contains() has to tell them
  // apart: "User ID" expects nullptr and must be absent, while "Password=" expects "" and must be
  // present.
  EXPECT_EQ(settings.contains(key), parameters.expected != nullptr);
  EXPECT_EQ(settings.value(key), QString::fromUtf8(parameters.expected ? parameters.expected : ""));
}

const char* const kProgramString =
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.\\Northwind.mdb;Persist Security Info=False";

// Keys match whatever their letter case, so "Mode=1;mode=2" repeats one key and gives "2".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringParse,
    testing::Values(
        ParseCase{"provider", kProgramString, "Provider", "Microsoft.Jet.OLEDB.4.0"},
        ParseCase{"data_source_keeps_backslash", kProgramString, "Data Source", ".\\Northwind.mdb"},
        ParseCase{"unknown_key_kept", kProgramString, "Persist Security Info", "False"},
        ParseCase{"key_ignores_letter_case", kProgramString, "data SOURCE", ".\\Northwind.mdb"},
        ParseCase{"absent_key", kProgramString, "User ID", nullptr},
        ParseCase{"blanks_around_key_and_value", " Provider = x ; Data Source = a b.mdb ;",
                  "Data Source", "a b.mdb"},
        ParseCase{"double_quoted_value_holds_separator", "Data Source=\"a;b=c.mdb\";Mode=16",
                  "Data Source", "a;b=c.mdb"},
        ParseCase{"single_quoted_value", "Data Source='x.mdb';Mode=16", "Data Source", "x.mdb"},
        ParseCase{"doubled_quote_inside_quotes", "Data Source='it''s.mdb'", "Data Source",
                  "it's.mdb"},
        ParseCase{"value_after_quoted_value", "Data Source=\"a;b\";Mode=16", "Mode", "16"},
        ParseCase{"empty_pairs_skipped", ";;Provider=p;;", "Provider", "p"},
        ParseCase{"last_repeated_key_wins", "Mode=1;mode=2", "Mode", "2"},
        ParseCase{"empty_value", "Password=;Provider=p", "Password", ""},
        ParseCase{"traditional_chinese_path", "Data Source=訂貨.mdb", "Data Source", "訂貨.mdb"}),
    CaseName());

}  // namespace
