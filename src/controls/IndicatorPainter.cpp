/*
 * Draws an indicator cell's mark at a fixed size, in whole-pixel offsets from the cell's centre,
 * between a save and a restore that let the helpers change pen and brush without affecting the
 * caller.
 */
#include "IndicatorPainter.h"

#include <QPainter>
#include <QPolygon>

namespace controls {

namespace {

void paintArrow(QPainter& painter, QPoint centre, QColor color) {
  // A cell of 12 by 20 pixels at (0, 0) has its centre at (5, 9), which puts the tip at (7, 9) and
  // the back edge at x = 3, from y = 5 to y = 13.
  const QPolygon arrow{{centre.x() - 2, centre.y() - 4},
                       {centre.x() + 2, centre.y()},
                       {centre.x() - 2, centre.y() + 4}};
  painter.setPen(color);
  painter.setBrush(color);
  painter.drawPolygon(arrow);
}

void paintIBeam(QPainter& painter, QPoint centre, QColor color) {
  painter.setPen(color);
  painter.drawLine(centre.x(), centre.y() - 4, centre.x(), centre.y() + 4);
  // The four short strokes lie one pixel beyond the stem's ends and leave its column empty, so
  // each end looks forked.
  painter.drawLine(centre.x() - 2, centre.y() - 5, centre.x() - 1, centre.y() - 5);
  painter.drawLine(centre.x() + 1, centre.y() - 5, centre.x() + 2, centre.y() - 5);
  painter.drawLine(centre.x() - 2, centre.y() + 5, centre.x() - 1, centre.y() + 5);
  painter.drawLine(centre.x() + 1, centre.y() + 5, centre.x() + 2, centre.y() + 5);
}

void paintAsterisk(QPainter& painter, QPoint centre, QColor color) {
  painter.setPen(color);
  painter.drawLine(centre.x(), centre.y() - 3, centre.x(), centre.y() + 3);
  painter.drawLine(centre.x() - 3, centre.y() - 2, centre.x() + 3, centre.y() + 2);
  painter.drawLine(centre.x() - 3, centre.y() + 2, centre.x() + 3, centre.y() - 2);
}

}  // namespace

void PaintIndicatorMark(QPainter& painter, const QRect& cell, IndicatorMark mark, QColor color) {
  const QPoint centre = cell.center();
  painter.save();
  // Smoothing would blur strokes this thin.
  painter.setRenderHint(QPainter::Antialiasing, false);
  switch (mark) {
    case IndicatorMark::None:
      break;
    case IndicatorMark::Browse:
      paintArrow(painter, centre, color);
      break;
    case IndicatorMark::Edit:
      paintIBeam(painter, centre, color);
      break;
    case IndicatorMark::Insert:
      paintAsterisk(painter, centre, color);
      break;
  }
  painter.restore();
}

}  // namespace controls
