#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace db {

// The settings of a connection string: `key=value` pairs separated by ";". A value may be quoted
// with single or double quotes (a doubled quote inside stands for one) and may then hold ";" and
// "=". Keys compare without regard to letter case; blanks around keys and unquoted values are
// dropped. Keys this program does not use are kept and ignored; the last of a repeated key wins.
class ConnectionString {
 public:
  explicit ConnectionString(const QString& text);

  // The value of `key`, or an empty text when it is absent.
  QString value(const QString& key) const;
  bool contains(const QString& key) const;

 private:
  std::vector<std::pair<QString, QString>> settings_;  // key, value; in the order written
};

}  // namespace db
