#pragma once

#include <QString>
#include <vector>

class QFontMetrics;

namespace data {
class TDataSet;
class TField;
}  // namespace data

namespace controls {

struct GridColumn {
  data::TField* field = nullptr;            // nullptr: the untitled column of a grid without fields
  QString title;                            // the field's display label
  int width = 0;                            // pixels, without the line that follows the column
  Qt::Alignment alignment = Qt::AlignLeft;  // of the values; titles are always left-aligned
};

// The columns of a grid without a stored column list: one per visible field of the data set, in
// the order of its fields, or one untitled column bound to no field when it is closed. The user's
// changes to widths and order last until the columns are built again.
class GridColumns {
 public:
  GridColumns();

  // `dataSet` nullptr or closed: the single untitled column.
  void Rebuild(const data::TDataSet* dataSet, const QFontMetrics& cellFont,
               const QFontMetrics& titleFont);

  int Count() const { return static_cast<int>(columns_.size()); }
  const GridColumn& At(int index) const { return columns_.at(index); }
  // Widths and the lines after each column.
  int TotalWidth(int lineWidth) const;

  void Resize(int index, int width);
  // Takes the column at `from` out and puts it back at `to`.
  void Move(int from, int to);

 private:
  std::vector<GridColumn> columns_;
};

}  // namespace controls
