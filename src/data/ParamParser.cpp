/*
 * Rewrites a command text for binding by position, in one pass from left to right. Each named
 * marker gives way to a question mark while its name joins a list, so the nth mark put in belongs
 * to the nth name. Quoted stretches are copied through unchanged.
 */
#include "ParamParser.h"

namespace data {

namespace {

bool endsName(QChar character) {
  switch (character.unicode()) {
    case ' ':
    case ',':
    case ';':
    case ')':
    case '\r':
    case '\n':
      return true;
    default:
      return false;
  }
}

bool isQuote(QChar character) {
  return character == QLatin1Char('\'') || character == QLatin1Char('"') ||
         character == QLatin1Char('`');
}

}  // namespace

ParsedCommand ParseParameterMarkers(const QString& commandText) {
  ParsedCommand parsed;
  parsed.text.reserve(commandText.size());
  const qsizetype length = commandText.size();
  QChar openQuote;  // the quote of the quoted stretch we are in; null outside quotes
  qsizetype index = 0;
  while (index < length) {
    const QChar character = commandText.at(index);
    if (!openQuote.isNull()) {
      // A doubled quote closes the stretch and the next character reopens it, so 'it''s :x' yields
      // no marker.
      if (character == openQuote) openQuote = QChar();
      parsed.text += character;
      ++index;
      continue;
    }
    if (isQuote(character)) {
      openQuote = character;
      parsed.text += character;
      ++index;
      continue;
    }
    if (character != QLatin1Char(':')) {
      parsed.text += character;
      ++index;
      continue;
    }
    // Tested before the name scan, because a colon does not end a name: "a::b" would otherwise
    // give a parameter named ":b".
    if (index + 1 < length && commandText.at(index + 1) == QLatin1Char(':')) {
      parsed.text += QLatin1Char(':');
      index += 2;
      continue;
    }
    qsizetype nameEnd = index + 1;
    while (nameEnd < length && !endsName(commandText.at(nameEnd))) ++nameEnd;
    if (nameEnd == index + 1) {
      parsed.text += character;
      ++index;
      continue;
    }
    parsed.parameterNames.append(commandText.mid(index + 1, nameEnd - index - 1));
    parsed.text += QLatin1Char('?');
    // Resumes at the ending character itself, so the comma in ":id, 5" is still copied.
    index = nameEnd;
  }
  return parsed;
}

}  // namespace data
