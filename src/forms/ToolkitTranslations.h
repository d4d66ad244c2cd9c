#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace forms {

// Installs the toolkit's own translations for `locale` (the standard buttons OK, Cancel, Yes, No,
// the edit boxes' menus), as the system's translation folder holds them, so that they read as on
// the rest of the desktop. The program's own texts are not translated. The translator stays
// installed while the returned object lives; nullptr when the folder has none for the locale.
std::unique_ptr<QTranslator> InstallToolkitTranslations(const QLocale& locale);

}  // namespace forms
