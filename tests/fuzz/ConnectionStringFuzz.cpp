// Any text parses; a value written with quotes reads back exactly and the settings around it
// survive.

#include "BrokenProperty.h"
#include "db/api/ConnectionString.h"

// Each input serves twice: whole, as a connection string that only has to be parsed and searched,
// then split, its first byte picking the quote character and the rest becoming a quoted value
// between two plain settings.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const db::ConnectionString any(FuzzText(data, size));
  (void)any.value(QStringLiteral("Data Source"));
  if (size == 0) return 0;

  const QChar quote = data[0] % 2 == 0 ? QLatin1Char('"') : QLatin1Char('\'');
  const QString value = FuzzText(data + 1, size - 1);
  QString quoted = value;
  // A quote inside the value is doubled so that it does not end the value early: with a first byte
  // of 1, it's is written 'it''s'.
  quoted.replace(quote, QString(2, quote));
  const QString text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0; Data Source = ") + quote +
                       quoted + quote + QStringLiteral(" ;Persist Security Info=False");
  const db::ConnectionString parsed(text);
  // The name is asked for in lower case though the text spells it "Data Source", so this also
  // needs names to match whatever their case.
  RequireProperty(parsed.value(QStringLiteral("data source")) == value,
                  QStringLiteral("the quoted value reads back as written: ") + text);
  RequireProperty(
      parsed.value(QStringLiteral("Provider")) == QStringLiteral("Microsoft.Jet.OLEDB.4.0"),
      QStringLiteral("the setting before it survives: ") + text);
  RequireProperty(parsed.value(QStringLiteral("Persist Security Info")) == QStringLiteral("False"),
                  QStringLiteral("the setting after it survives: ") + text);
  return 0;
}
