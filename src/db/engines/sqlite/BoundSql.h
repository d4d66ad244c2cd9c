#pragma once

#include <sqlite3.h>

#include <QString>
#include <functional>
#include <vector>

#include "SqliteHandles.h"

namespace db::sqlite {

// A statement text written piece by piece together with the values of its "?" markers, so that
// every value is bound and none is ever spliced into the text.
class BoundSql {
 public:
  using Binder = std::function<void(sqlite3_stmt* statement, int index)>;

  BoundSql& operator<<(const QString& text) {
    text_ += text;
    return *this;
  }
  BoundSql& operator<<(QChar character) {
    text_ += character;
    return *this;
  }
  // Writes a "?" marker whose value `binder` binds.
  BoundSql& marker(Binder binder) {
    text_ += u'?';
    binders_.push_back(std::move(binder));
    return *this;
  }

  const QString& text() const { return text_; }
  // Prepares the text and binds every marker's value.
  StatementHandle prepare(sqlite3* database) const;

 private:
  QString text_;
  std::vector<Binder> binders_;  // in marker order
};

}  // namespace db::sqlite
