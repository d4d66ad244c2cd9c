#pragma once

#include <QStringList>

namespace controls {

enum class TDBGridOption {
  dgEditing,
  dgAlwaysShowEditor,
  dgTitles,
  dgIndicator,
  dgColumnResize,
  dgColLines,
  dgRowLines,
  dgTabs,
  dgRowSelect,
  dgAlwaysShowSelection,
  dgConfirmDelete,
  dgCancelOnExit,
  dgMultiSelect,
};

// The set of a grid's options, as a window definition writes it ([dgTitles, dgIndicator]).
class TDBGridOptions {
 public:
  TDBGridOptions() = default;
  TDBGridOptions(std::initializer_list<TDBGridOption> options);

  // What a grid has when its definition stores no Options.
  static TDBGridOptions Defaults();
  // Member names are compared without regard to case; an unknown name fails with EConvertError.
  static TDBGridOptions FromNames(const QStringList& names);

  bool Contains(TDBGridOption option) const { return (bits_ & bit(option)) != 0; }
  void Include(TDBGridOption option) { bits_ |= bit(option); }
  bool operator==(const TDBGridOptions&) const = default;

 private:
  static unsigned bit(TDBGridOption option) { return 1u << static_cast<unsigned>(option); }

  unsigned bits_ = 0;  // one bit per TDBGridOption, by its position in the enumeration
};

}  // namespace controls
