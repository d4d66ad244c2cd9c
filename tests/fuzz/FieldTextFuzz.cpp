// Text typed into a field of every type, under several locales: when the field accepts it, the
// text the field then shows is accepted back and gives the same value. A float shows 15
// significant digits, so for it the shown text must come back as the same text.

#include <QLocale>
#include <QTemporaryDir>
#include <memory>

#include "BrokenProperty.h"
#include "SqliteFile.h"
#include "core/Component.h"
#include "data/ADOConnection.h"
#include "data/ADOTable.h"
#include "data/BCDField.h"
#include "data/DatabaseError.h"
#include "data/DateTimeField.h"
#include "data/FloatField.h"
#include "data/IntegerFields.h"
#include "data/WideStringField.h"
#include "db/api/Connection.h"

namespace {

// A table of one row is opened once, before the first input, and shared by every input through
// `fieldTable`. An input's first byte picks the field, its second the locale, and the rest is the
// text typed. The typing happens between Edit and Cancel, so that no input posts a change to the
// row the next one edits.
const char* const kLocales[] = {"en_US", "de_DE", "zh_TW", "fr_FR", "ja_JP", "ar_EG", "hi_IN"};

struct FieldTable {
  QTemporaryDir folder;
  core::TComponent owner{nullptr};
  data::TADOTable* table = nullptr;
  std::vector<data::TField*> fields;  // one of each type, in the table's column order
  // Runs parallel to `fields`, index for index; true where the shown text is compared instead of
  // the value.
  std::vector<bool> showsRoundedValue;

  // `table` must be set before the first call, as each field is attached to it here. A `size` of 0
  // leaves the field's own size alone.
  template <typename Field>
  Field* add(const QString& name, bool rounded = false, int size = 0) {
    auto* field = new Field(&owner);
    field->SetFieldName(name);
    if (size > 0) field->SetSize(size);
    field->SetParentComponent(table);
    fields.push_back(field);
    showsRoundedValue.push_back(rounded);
    return field;
  }
};

FieldTable* fieldTable = nullptr;

void OpenFieldTable() {
  fieldTable = new FieldTable;
  const QString path = fieldTable->folder.filePath(QStringLiteral("fields.db"));
  test_support::SqliteFile file(path);
  file.create();
  // The one row gives Edit a record to work on; its columns other than id start out null.
  file.execute(QStringLiteral(
      "CREATE TABLE f (id INTEGER PRIMARY KEY, i INTEGER, s SMALLINT, w TINYINT, b CURRENCY, "
      "g SINGLE, d FLOAT, t DATETIME, n NVARCHAR(10)); INSERT INTO f (id) VALUES (1)"));
  auto* connection = new data::TADOConnection(&fieldTable->owner);
  connection->SetConnectionString(
      QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path));
  connection->SetLoginPrompt(false);
  fieldTable->table = new data::TADOTable(&fieldTable->owner);
  fieldTable->table->SetConnection(connection);
  fieldTable->table->SetTableName(QStringLiteral("f"));
  fieldTable->add<data::TIntegerField>(QStringLiteral("i"));
  fieldTable->add<data::TSmallintField>(QStringLiteral("s"));
  fieldTable->add<data::TWordField>(QStringLiteral("w"));
  fieldTable->add<data::TBCDField>(QStringLiteral("b"))->SetPrecision(19);
  fieldTable->add<data::TFloatField>(QStringLiteral("g"), true);
  fieldTable->add<data::TFloatField>(QStringLiteral("d"), true);
  fieldTable->add<data::TDateTimeField>(QStringLiteral("t"));
  fieldTable->add<data::TWideStringField>(QStringLiteral("n"), false, 10);
  // Opened last, once the connection, the table name and the fields are in place.
  fieldTable->table->Open();
}

// Whether the field takes `text`; a refusal must be the field's own message.
bool Accepts(data::TField& field, const QString& text) {
  // Any other exception passes through and ends the run as a failure.
  try {
    field.SetText(text);
    return true;
  } catch (const data::EDatabaseError&) {
    return false;
  } catch (const core::EConvertError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  db::InitializeDatabaseLayer();
  OpenFieldTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2) return 0;
  // With eight fields, a first byte of 10 gives index 2, the field "w"; with seven locales, a
  // second byte of 8 gives index 1, de_DE.
  const std::size_t fieldIndex = data[0] % fieldTable->fields.size();
  data::TField& field = *fieldTable->fields[fieldIndex];
  const char* localeName = kLocales[data[1] % std::size(kLocales)];
  QLocale::setDefault(QLocale(QString::fromLatin1(localeName)));
  const QString typed = FuzzText(data + 2, size - 2);

  fieldTable->table->Edit();
  if (Accepts(field, typed)) {
    // Both are taken before the shown text is typed back, which overwrites what the field holds.
    const QVariant value = field.Value();
    const QString shown = field.Text();
    const QString where =
        QStringLiteral("%1 field, %2: typed '%3', shown '%4'")
            .arg(field.FieldName(), QString::fromLatin1(localeName), typed, shown);
    RequireProperty(Accepts(field, shown), where + QStringLiteral(", refused back"));
    // In en_US, 1.23456789012345678 shows as 1.23456789012346 at 15 digits; typed back, that is a
    // slightly different number, so only the text can be expected to match.
    if (fieldTable->showsRoundedValue[fieldIndex]) {
      RequireProperty(field.Text() == shown,
                      where + QStringLiteral(", shows '%1' once given back").arg(field.Text()));
    } else {
      RequireProperty(field.Value() == value,
                      where + QStringLiteral(", gives back %1 instead of %2")
                                  .arg(field.Value().toString(), value.toString()));
    }
  }
  fieldTable->table->Cancel();
  return 0;
}
