/*
 * Cuts the text of a window definition into tokens on demand. Next skips blanks, looks at one
 * character and from it picks the method that reads the rest of the token. These methods share
 * position_, which moves forward only, and line_, which grows only in skipBlanks because no token
 * runs past a line break. Malformed input leaves through fail, which adds the definition's name
 * and the current line.
 */
#include "DefinitionLexer.h"

#include "ReadError.h"

namespace forms {

namespace {

bool startsIdentifier(QChar c) {
  return c.isLetter() || c == QLatin1Char('_');
}
// Dots count as part of a word, so Form1.ADOConnection1 and Font.Name each arrive as a single
// token.
bool continuesIdentifier(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}
bool startsString(QChar c) {
  return c == QLatin1Char('\'') || c == QLatin1Char('#');
}

}  // namespace

bool DefinitionToken::isWord(const char* word) const {
  return kind == Kind::Identifier && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

DefinitionLexer::DefinitionLexer(QString definitionName, QString text)
    : definitionName_(std::move(definitionName)), text_(std::move(text)) {}

void DefinitionLexer::fail(const QString& problem) const {
  throw DefinitionError(definitionName_, line_, problem);
}

void DefinitionLexer::skipBlanks() {
  while (!atEnd() && current().isSpace()) {
    if (current() == QLatin1Char('\n')) ++line_;
    ++position_;
  }
}

DefinitionToken DefinitionLexer::Next() {
  skipBlanks();
  if (atEnd()) {
    // A default token already has the kind EndOfText. The position stays put, so further calls
    // give the same answer.
    DefinitionToken end;
    end.line = line_;
    return end;
  }
  const QChar c = current();
  if (startsIdentifier(c)) return identifier();
  // A minus sign belongs to the number after it and is no symbol of its own, so -11 is one token.
  if (c.isDigit() || c == QLatin1Char('$') || c == QLatin1Char('-')) return number();
  if (startsString(c)) return string();
  if (QStringLiteral("=:[](),<>+").contains(c)) {
    DefinitionToken symbol;
    symbol.kind = DefinitionToken::Kind::Symbol;
    symbol.text = c;
    symbol.line = line_;
    ++position_;
    return symbol;
  }
  fail(QStringLiteral("Unexpected character '%1'").arg(c));
}

DefinitionToken DefinitionLexer::identifier() {
  DefinitionToken token;
  token.kind = DefinitionToken::Kind::Identifier;
  token.line = line_;
  const qsizetype start = position_;
  while (!atEnd() && continuesIdentifier(current())) ++position_;
  token.text = text_.mid(start, position_ - start);
  // A dot must stand between two parts: "Form1." and "Form1..Edit1" are refused here. A leading
  // dot never gets this far, since it cannot start an identifier.
  if (token.text.endsWith(QLatin1Char('.')) || token.text.contains(QLatin1String(".."))) {
    fail(QStringLiteral("Invalid name %1").arg(token.text));
  }
  return token;
}

DefinitionToken DefinitionLexer::number() {
  DefinitionToken token;
  token.line = line_;
  const qsizetype start = position_;
  const bool hexadecimal = current() == QLatin1Char('$');
  if (hexadecimal || current() == QLatin1Char('-')) ++position_;
  // Takes letters of any kind, not just digits, so that 12abc is reported whole as a bad number
  // instead of being split into 12 and abc.
  while (!atEnd() && (current().isLetterOrNumber() || current() == QLatin1Char('.'))) {
    ++position_;
  }
  const QString written = text_.mid(start, position_ - start);
  bool valid = false;
  // Hexadecimal has to be tested before the float form: $FE contains an E, yet it is the integer
  // 254.
  if (hexadecimal) {
    token.kind = DefinitionToken::Kind::Integer;
    token.integer = written.mid(1).toLongLong(&valid, 16);
  } else if (written.contains(QLatin1Char('.')) ||
             written.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
    token.kind = DefinitionToken::Kind::Float;
    token.number = written.toDouble(&valid);
  } else {
    token.kind = DefinitionToken::Kind::Integer;
    token.integer = written.toLongLong(&valid, 10);
  }
  // Also catches integers that overflow 64 bits and a lone "$" or "-".
  if (!valid) fail(QStringLiteral("Invalid number %1").arg(written));
  return token;
}

// 'It''s'#13#10'next' reads as one text: quoted parts and character codes written side by side.
DefinitionToken DefinitionLexer::string() {
  DefinitionToken token;
  token.kind = DefinitionToken::Kind::String;
  token.line = line_;
  // Each turn reads one quoted part or one character code; a blank ends the token. The example
  // above gives It's, a carriage return, a line feed and next.
  while (!atEnd() && startsString(current())) {
    if (current() == QLatin1Char('#')) {
      token.text += characterCode();
      continue;
    }
    ++position_;  // the opening quote
    for (;;) {
      if (atEnd() || current() == QLatin1Char('\n')) fail(QStringLiteral("Unterminated string"));
      const QChar c = current();
      ++position_;
      if (c != QLatin1Char('\'')) {
        // At the end of the text current() gives a null character, so a closing quote in last
        // place still ends the string.
        token.text += c;
      } else if (current() == QLatin1Char('\'')) {
        token.text += c;  // '' inside a string is one quote
        ++position_;
      } else {
        break;
      }
    }
  }
  return token;
}

QChar DefinitionLexer::characterCode() {
  ++position_;  // the '#'
  const qsizetype start = position_;
  while (!atEnd() && current().isDigit()) ++position_;
  bool valid = false;
  const uint code = text_.mid(start, position_ - start).toUInt(&valid);
  // The code must fit one UTF-16 unit. A "#" without digits fails the conversion and ends here
  // too.
  if (!valid || code > 0xFFFF) fail(QStringLiteral("Invalid character code"));
  return QChar(static_cast<char16_t>(code));
}

}  // namespace forms
