#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace core {

// A list of text lines that tells its owner after every change (a query's SQL lines).
class TStrings {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const QString& operator[](int index) const { return lines_.at(index); }
  const QStringList& Lines() const { return lines_; }

  // Clearing an empty list is no change and tells nobody.
  void Clear() {
    if (lines_.isEmpty()) return;
    lines_.clear();
    changed();
  }
  void Add(const QString& line) {
    lines_.append(line);
    changed();
  }
  void Assign(const QStringList& lines) {
    lines_ = lines;
    changed();
  }
  // Every line followed by a carriage return and a line feed, the last one too.
  QString Text() const {
    QString text;
    for (const QString& line : lines_) text += line + QStringLiteral("\r\n");
    return text;
  }

  std::function<void()> OnChange;

 private:
  void changed() {
    if (OnChange) OnChange();
  }

  QStringList lines_;
};

}  // namespace core
