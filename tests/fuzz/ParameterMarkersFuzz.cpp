// Every marker has a non-empty name without a terminator in it and becomes one "?"; a text
// without a colon comes back unchanged.

#include "BrokenProperty.h"
#include "data/ParamParser.h"

namespace {

bool HoldsTerminator(const QString& name) {
  for (const QChar character : name) {
    if (QStringLiteral(" ,;)\r\n").contains(character)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const QString text = FuzzText(data, size);
  const data::ParsedCommand parsed = data::ParseParameterMarkers(text);
  for (const QString& name : parsed.parameterNames) {
    RequireProperty(
        !name.isEmpty() && !HoldsTerminator(name),
        QStringLiteral("a marker's name '%1' is empty or holds a terminator").arg(name));
  }
  // A "?" inside a marker's name goes with the name.
  qsizetype questionMarksInNames = 0;
  for (const QString& name : parsed.parameterNames) questionMarksInNames += name.count(u'?');
  RequireProperty(
      parsed.text.count(QLatin1Char('?')) ==
          text.count(QLatin1Char('?')) - questionMarksInNames + parsed.parameterNames.size(),
      QStringLiteral("one '?' per marker in: ") + parsed.text);
  if (!text.contains(QLatin1Char(':'))) {
    RequireProperty(parsed.text == text && parsed.parameterNames.isEmpty(),
                    QStringLiteral("a text without a colon is unchanged: ") + text);
  }
  return 0;
}
