#pragma once

#include <QString>

namespace forms {

// One word, number, text or punctuation mark of a window definition.
struct DefinitionToken {
  enum class Kind { Identifier, Integer, Float, String, Symbol, EndOfText };
  Kind kind = Kind::EndOfText;
  QString text;        // Identifier (dots included), String (quotes removed) or Symbol
  qint64 integer = 0;  // Integer
  double number = 0;   // Float
  int line = 1;        // 1-based line where the token starts

  bool isSymbol(QChar symbol) const { return kind == Kind::Symbol && text == symbol; }
  bool isWord(const char* word) const;  // an identifier, letter case ignored
};

// Splits a window definition into tokens, one at a time. Throws EReadError for a character that
// starts no token, an unterminated string or a malformed number.
class DefinitionLexer {
 public:
  DefinitionLexer(QString definitionName, QString text);

  DefinitionToken Next();
  const QString& DefinitionName() const { return definitionName_; }

 private:
  QChar current() const { return position_ < text_.size() ? text_[position_] : QChar(); }
  bool atEnd() const { return position_ >= text_.size(); }
  void skipBlanks();
  DefinitionToken identifier();
  DefinitionToken number();
  DefinitionToken string();
  QChar characterCode();
  [[noreturn]] void fail(const QString& problem) const;

  QString definitionName_;
  QString text_;
  qsizetype position_ = 0;  // index of the next character to read
  int line_ = 1;            // 1-based line of that character
};

}  // namespace forms
