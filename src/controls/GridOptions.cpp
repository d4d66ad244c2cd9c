/*
 * Converts between option names and a bit set, and supplies the default set. FromNames looks each
 * name up in one table and adds its bit, so order and duplicates in the list make no difference.
 */
#include "GridOptions.h"

#include <array>
#include <utility>

#include "core/Exception.h"

namespace controls {

namespace {

using enum TDBGridOption;

// The table is searched by name, so its order is free, but a new option needs an entry here and a
// larger array size before FromNames can accept it.
constexpr std::array<std::pair<const char*, TDBGridOption>, 13> optionNames{{
    {"dgEditing", dgEditing},
    {"dgAlwaysShowEditor", dgAlwaysShowEditor},
    {"dgTitles", dgTitles},
    {"dgIndicator", dgIndicator},
    {"dgColumnResize", dgColumnResize},
    {"dgColLines", dgColLines},
    {"dgRowLines", dgRowLines},
    {"dgTabs", dgTabs},
    {"dgRowSelect", dgRowSelect},
    {"dgAlwaysShowSelection", dgAlwaysShowSelection},
    {"dgConfirmDelete", dgConfirmDelete},
    {"dgCancelOnExit", dgCancelOnExit},
    {"dgMultiSelect", dgMultiSelect},
}};

TDBGridOption optionNamed(const QString& name) {
  for (const auto& [optionName, option] : optionNames) {
    if (name.compare(QLatin1String(optionName), Qt::CaseInsensitive) == 0) return option;
  }
  // One unknown name ends FromNames with this exception, and the caller gets no partial set.
  throw core::EConvertError(QStringLiteral("Invalid property value: %1").arg(name));
}

}  // namespace

TDBGridOptions::TDBGridOptions(std::initializer_list<TDBGridOption> options) {
  for (TDBGridOption option : options) Include(option);
}

TDBGridOptions TDBGridOptions::Defaults() {
  return {dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
          dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
}

TDBGridOptions TDBGridOptions::FromNames(const QStringList& names) {
  TDBGridOptions options;
  for (const QString& name : names) options.Include(optionNamed(name));
  return options;
}

}  // namespace controls
