#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace controls {

// The mark in the indicator cell of the current record, by the data set's state.
enum class IndicatorMark {
  None,
  Browse,  // an arrow
  Edit,    // an I-beam
  Insert,  // an asterisk
};

// Draws `mark` centred in `cell`.
void PaintIndicatorMark(QPainter& painter, const QRect& cell, IndicatorMark mark, QColor color);

}  // namespace controls
