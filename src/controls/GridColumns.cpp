/*
 * Builds the list of columns a grid draws and applies width and order changes to it. Rebuild
 * discards the list and derives it afresh from the visible fields of an active data set, so
 * earlier Resize and Move calls are lost. The list always holds at least one column, because the
 * constructor and Rebuild both fall back to a column without a field.
 */
#include "GridColumns.h"

#include <QFontMetrics>
#include <algorithm>

#include "data/DataSet.h"
#include "data/Field.h"

namespace controls {

namespace {

// The width of a column that shows no field.
constexpr int unboundColumnWidth = 64;
// Room left beside the text in a cell.
constexpr int textPadding = 4;
constexpr int narrowestColumn = 1;

Qt::Alignment alignmentOf(const data::TField& field) {
  switch (field.Alignment()) {
    case data::TAlignment::taRightJustify:
      return Qt::AlignRight;
    case data::TAlignment::taCenter:
      return Qt::AlignHCenter;
    case data::TAlignment::taLeftJustify:
      break;
  }
  return Qt::AlignLeft;
}

GridColumn columnFor(data::TField* field, const QFontMetrics& cellFont,
                     const QFontMetrics& titleFont) {
  GridColumn column;
  column.field = field;
  column.title = field->DisplayLabel();
  // The width is an estimate in digits, not a measure of the data: 8 characters at 7 pixels
  // against a 40 pixel title give max(56, 40) + 4 = 60.
  const int valuesWidth = field->DisplayWidth() * cellFont.horizontalAdvance(QLatin1Char('0'));
  const int titleWidth = titleFont.horizontalAdvance(column.title);
  column.width = std::max(valuesWidth, titleWidth) + textPadding;
  column.alignment = alignmentOf(*field);
  return column;
}

GridColumn unboundColumn() {
  GridColumn column;
  column.width = unboundColumnWidth;
  return column;
}

}  // namespace

GridColumns::GridColumns() {
  columns_.push_back(unboundColumn());
}

void GridColumns::Rebuild(const data::TDataSet* dataSet, const QFontMetrics& cellFont,
                          const QFontMetrics& titleFont) {
  columns_.clear();
  if (dataSet && dataSet->Active()) {
    for (int index = 0; index < dataSet->FieldCount(); ++index) {
      data::TField* field = dataSet->Fields(index);
      if (field->Visible()) columns_.push_back(columnFor(field, cellFont, titleFont));
    }
  }
  if (columns_.empty()) columns_.push_back(unboundColumn());
}

int GridColumns::TotalWidth(int lineWidth) const {
  int total = 0;
  for (const GridColumn& column : columns_) total += column.width + lineWidth;
  return total;
}

void GridColumns::Resize(int index, int width) {
  columns_.at(index).width = std::max(narrowestColumn, width);
}

void GridColumns::Move(int from, int to) {
  if (from == to) return;
  GridColumn moved = columns_.at(from);
  columns_.erase(columns_.begin() + from);
  // Count() is already one lower here, so `to` is a position in the shortened list and a larger
  // value appends. Moving 0 to 2 in A B C D gives B C A D.
  columns_.insert(columns_.begin() + std::clamp(to, 0, Count()), std::move(moved));
}

}  // namespace controls
