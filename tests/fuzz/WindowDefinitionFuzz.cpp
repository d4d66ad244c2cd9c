// Any text is read as a window definition with the program's own component classes: it becomes a
// window or fails with the reader's error; only a data component told to connect may fail with the
// engine's message instead.

#include <QApplication>

#include "BrokenProperty.h"
#include "controls/RegisterControlClasses.h"
#include "data/DatabaseError.h"
#include "data/RegisterDataClasses.h"
#include "db/api/Connection.h"
#include "forms/Form.h"
#include "forms/ReadError.h"

namespace {

class FuzzedWindow : public forms::TForm {
 public:
  explicit FuzzedWindow(QString text)
      : forms::TForm(nullptr, QStringLiteral("Fuzzed.dfm")), text_(std::move(text)) {}

 protected:
  QString DefinitionText() const override { return text_; }

 private:
  QString text_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(*argc, *argv);
  db::InitializeDatabaseLayer();
  controls::RegisterControlClasses();
  data::RegisterDataClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  FuzzedWindow window(FuzzText(data, size));
  try {
    window.LoadDefinition();
  } catch (const forms::EReadError&) {
    return 0;  // the reader's refusal, naming the line
  } catch (const core::EOleException&) {
    return 0;  // the engine's message, from a connection told to connect
  } catch (const data::EDatabaseError&) {
    return 0;  // a data set told to open without what it needs
  } catch (const core::Exception& other) {
    RequireProperty(
        false, QStringLiteral("%1 escaped the reader: %2").arg(other.ClassName(), other.Message()));
  }
  return 0;
}
