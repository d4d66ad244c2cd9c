#include "ToolkitTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>

namespace forms {

std::unique_ptr<QTranslator> InstallToolkitTranslations(const QLocale& locale) {
  // The windows are laid out as their definitions place them, left to right, whatever the
  // language: a right-to-left translation must not mirror them.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace forms
