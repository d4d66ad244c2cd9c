#pragma once

#include <QColor>
#include <QRectF>

#include "DBNavigatorButtons.h"

class QPainter;

namespace controls {

// Draws the picture of a navigator button's action in one colour, centred in `area`: triangles
// and bars for the moves, plus and minus for insert and delete, a triangle pointing up for edit,
// a check mark for post, a cross for cancel and a circular arrow for refresh.
void PaintNavigateGlyph(QPainter& painter, TNavigateBtn button, const QRectF& area,
                        const QColor& color);

}  // namespace controls
