/*
 * Rewrites a command in one pass from left to right. At each character that may open a quoted text
 * or a comment, a skip function returns the index just past that span, which is copied unchanged;
 * outside such spans each "?" becomes the next number. An unclosed span runs to the end of the
 * text.
 */
#include "ParameterMarkers.h"

namespace db::postgres {
namespace {

// Index just past a span that starts at `start` and ends with `closing` (a doubled closing quote
// stays inside), or the end of the text.
qsizetype SkipQuoted(const QString& text, qsizetype start, QChar closing) {
  // Starts past the opening quote, which would otherwise count as the closing one. In 'it''s' the
  // doubled quote is stepped over as a pair and the last one ends the span.
  qsizetype position = start + 1;
  while (position < text.size()) {
    if (text.at(position) == closing) {
      if (position + 1 < text.size() && text.at(position + 1) == closing) {
        position += 2;
        continue;
      }
      return position + 1;
    }
    ++position;
  }
  return position;
}

// A dollar-quoted text "$tag$...$tag$" starting at `start`, or -1 when "$" starts none.
qsizetype SkipDollarQuoted(const QString& text, qsizetype start) {
  qsizetype position = start + 1;
  while (position < text.size() &&
         (text.at(position).isLetterOrNumber() || text.at(position) == u'_')) {
    if (position == start + 1 && text.at(position).isDigit()) return -1;  // a "$1" marker
    ++position;
  }
  if (position >= text.size() || text.at(position) != u'$') return -1;
  // The tag includes both its dollar signs: for "$a$?$a$" it is "$a$", found again at index 4, so
  // the span ends at 7. An empty tag gives "$$".
  const QString tag = text.mid(start, position - start + 1);
  const qsizetype end = text.indexOf(tag, position + 1);
  return end < 0 ? text.size() : end + tag.size();
}

qsizetype SkipComment(const QString& text, qsizetype start) {
  if (text.at(start + 1) == u'-') {
    const qsizetype end = text.indexOf(u'\n', start);
    return end < 0 ? text.size() : end + 1;
  }
  const qsizetype end = text.indexOf(QLatin1String("*/"), start + 2);
  return end < 0 ? text.size() : end + 2;
}

}  // namespace

NumberedCommand NumberParameterMarkers(const QString& text) {
  NumberedCommand command;
  qsizetype position = 0;
  while (position < text.size()) {
    const QChar character = text.at(position);
    const QChar next = position + 1 < text.size() ? text.at(position + 1) : QChar();
    qsizetype end = -1;
    if (character == u'\'' || character == u'"') {
      end = SkipQuoted(text, position, character);
    } else if ((character == u'-' && next == u'-') || (character == u'/' && next == u'*')) {
      end = SkipComment(text, position);
    } else if (character == u'$') {
      end = SkipDollarQuoted(text, position);
    }
    // Still -1 when no span starts here, as for the "$" of "$1", which is then copied like an
    // ordinary character.
    if (end > position) {
      command.text += QStringView(text).mid(position, end - position);
      position = end;
    } else if (character == u'?') {
      command.text += u'$' + QString::number(++command.markerCount);
      ++position;
    } else {
      command.text += character;
      ++position;
    }
  }
  return command;
}

}  // namespace db::postgres
