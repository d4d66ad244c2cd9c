/*
 * Draws the navigator buttons' pictures as scalable shapes. PaintNavigateGlyph() maps the design
 * square onto the middle of the target area and sets the pen, then paintDesign() picks the shapes.
 * The helpers take their colour from the pen, so it must be set first, and some of them change its
 * width, which the closing restore() undoes.
 */
#include "DBNavigatorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace controls {

namespace {

// Glyphs are designed on a square of this many units and scaled to the button.
constexpr double kDesignSize = 10.0;

QPolygonF triangle(QPointF a, QPointF b, QPointF c) {
  return QPolygonF({a, b, c});
}

void fillPolygon(QPainter& painter, const QPolygonF& polygon) {
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  // Filled with the pen's colour and without an outline, so the pen's width does not affect the
  // shape.
  painter.fillPath(path, painter.pen().color());
}

void fillRectangle(QPainter& painter, const QRectF& rectangle) {
  painter.fillRect(rectangle, painter.pen().color());
}

void strokeLines(QPainter& painter, const QPolygonF& polyline) {
  QPen pen = painter.pen();
  // The width is in design units and scales with the picture. Flat caps end a line exactly at its
  // points, and the miter join keeps the check mark's corner sharp.
  pen.setWidthF(2.0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.drawPolyline(polyline);
}

void paintCircularArrow(QPainter& painter) {
  QPen pen = painter.pen();
  pen.setWidthF(1.6);
  painter.setPen(pen);
  // A circle of radius 3.5 around the design's centre (5, 5). Qt counts arc angles in sixteenths
  // of a degree, anticlockwise from the right, so the arc below starts at 90 degrees and ends at
  // 370, which is 10 degrees above the right-hand side.
  const QRectF circle(1.5, 1.5, 7.0, 7.0);
  // From the top, anticlockwise round to the right: the gap at the top right shows the arrow's
  // head.
  painter.drawArc(circle, 90 * 16, 280 * 16);
  fillPolygon(painter, triangle({5.0, -0.3}, {8.0, 1.9}, {5.0, 3.9}));
}

void paintDesign(QPainter& painter, TNavigateBtn button) {
  switch (button) {
    case TNavigateBtn::nbFirst:
      // First and Last mirror each other about x = 5: this bar covers 1.0 to 2.6, the one of Last
      // 7.4 to 9.0. Prior and Next do the same, so a change to one needs its counterpart.
      fillRectangle(painter, QRectF(1.0, 1.0, 1.6, 8.0));
      fillPolygon(painter, triangle({3.4, 5.0}, {8.4, 1.0}, {8.4, 9.0}));
      break;
    case TNavigateBtn::nbPrior:
      fillPolygon(painter, triangle({2.5, 5.0}, {7.0, 1.0}, {7.0, 9.0}));
      break;
    case TNavigateBtn::nbNext:
      fillPolygon(painter, triangle({7.5, 5.0}, {3.0, 1.0}, {3.0, 9.0}));
      break;
    case TNavigateBtn::nbLast:
      fillPolygon(painter, triangle({6.6, 5.0}, {1.6, 1.0}, {1.6, 9.0}));
      fillRectangle(painter, QRectF(7.4, 1.0, 1.6, 8.0));
      break;
    case TNavigateBtn::nbInsert:
      fillRectangle(painter, QRectF(4.1, 1.0, 1.8, 8.0));
      fillRectangle(painter, QRectF(1.0, 4.1, 8.0, 1.8));
      break;
    case TNavigateBtn::nbDelete:
      fillRectangle(painter, QRectF(1.0, 4.1, 8.0, 1.8));
      break;
    case TNavigateBtn::nbEdit:
      fillPolygon(painter, triangle({5.0, 2.0}, {1.0, 8.0}, {9.0, 8.0}));
      break;
    case TNavigateBtn::nbPost:
      strokeLines(painter, QPolygonF({{1.0, 5.0}, {4.0, 8.0}, {9.0, 2.0}}));
      break;
    case TNavigateBtn::nbCancel:
      strokeLines(painter, QPolygonF(QList<QPointF>{{2.0, 2.0}, {8.0, 8.0}}));
      strokeLines(painter, QPolygonF(QList<QPointF>{{8.0, 2.0}, {2.0, 8.0}}));
      break;
    case TNavigateBtn::nbRefresh:
      paintCircularArrow(painter);
      break;
  }
}

}  // namespace

void PaintNavigateGlyph(QPainter& painter, TNavigateBtn button, const QRectF& area,
                        const QColor& color) {
  const double side = std::min(area.width(), area.height());
  // A button too small for its margins asks for no picture: 6 pixels high less two margins of 3
  // leaves 0.
  if (side <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Moves the origin to the corner of the centred square: an area 20 by 10 at (0, 0) has side 10
  // and its origin at (5, 0). This must come before the scaling, which would otherwise multiply
  // the offset too.
  painter.translate(area.center().x() - side / 2, area.center().y() - side / 2);
  painter.scale(side / kDesignSize, side / kDesignSize);
  painter.setPen(QPen(color));
  painter.setBrush(Qt::NoBrush);
  paintDesign(painter, button);
  painter.restore();
}

}  // namespace controls
