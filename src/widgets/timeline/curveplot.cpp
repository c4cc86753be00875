/*
 * Turns keys into pixels through two axes, and uses those same points both to find what the mouse
 * hits and to paint. A plot holds copies of its axes, so one made before a pan or zoom keeps the
 * old mapping. Painting changes no key, but it leaves its own pen and brush set on the painter.
 */
#include "widgets/timeline/curveplot.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cmath>

namespace {

constexpr int curveWidth = 5;
constexpr int keyRadius = 7;
constexpr int handleRadius = 6;
// Smaller than the drawn handle, so a handle's outermost pixel doesn't respond.
constexpr int handleHitRadius = 5;
constexpr int handleLength = 50;
/// The grey middle of keys and handles.
constexpr int coreRadius = 5;
constexpr QColor coreColor(155, 155, 155);
/// With more keys than this in view, those that mostly hide each other are drawn as one.
constexpr size_t crowd = 1000;

// Compares squares in floating point: coordinates reach a million either way, and their squares
// would overflow an int.
bool isWithin(const QPoint& a, const QPoint& b, int radius)
{
    const QPointF offset = a - b;
    return QPointF::dotProduct(offset, offset) <= radius * radius;
}

// An infinite or NaN slope counts as flat, which keeps it out of the arithmetic for handles and
// curves.
double usableSlope(float slope)
{
    return std::isfinite(slope) ? slope : 0;
}

/// From a key to its handle. The side is -1 for the left one and 1 for the right.
QPoint handleOffset(int side, float slope)
{
    // Dividing by this puts the handle at the same distance whatever the slope. Slope 0.75 gives
    // 1.25, so the right handle lies at (40, 30) and the left one at (-40, 30).
    const double length = std::hypot(1.0, usableSlope(slope));
    return {int(handleLength * side / length), int(handleLength * usableSlope(slope) / length)};
}

void drawKnob(QPainter& painter, const QPoint& center, int radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(center, radius, radius);
    painter.setBrush(coreColor);
    painter.drawEllipse(center, coreRadius, coreRadius);
}

} // namespace

QPoint CurvePlot::pointOf(const ovra::FloatKey& key) const
{
    return {times.toPixel(key.time), values.toPixel(key.value)};
}

QPoint CurvePlot::leftHandleOf(const ovra::FloatKey& key) const
{
    return pointOf(key) + handleOffset(-1, key.leftSlope);
}

QPoint CurvePlot::rightHandleOf(const ovra::FloatKey& key) const
{
    return pointOf(key) + handleOffset(1, key.rightSlope);
}

ovra::FloatKey* CurvePlot::keyAt(const Curves& curves, const QPoint& position) const
{
    for (const ovra::FloatKeyFrame* curve : curves) {
        for (const auto& key : curve->keys) {
            if (isWithin(pointOf(*key), position, keyRadius))
                return key.get();
        }
    }
    return nullptr;
}

bool CurvePlot::hitsHandle(const QPoint& handle, const QPoint& position)
{
    return isWithin(handle, position, handleHitRadius);
}

// Expects the keys in order of time. Segments are drawn from key to key, while keys that fall on
// one x are gathered in `column` and drawn as a single line.
void CurvePlot::drawCurve(QPainter& painter, const ovra::FloatKeyFrame& curve) const
{
    painter.setPen(QPen(Qt::white, curveWidth));
    painter.setBrush(Qt::NoBrush);

    // The segments between keys in one column of pixels are all vertical, so one line does for
    // them.
    QLine column;
    const auto drawColumn = [&] {
        // A lone key leaves a column without height, as does the initial empty line, so neither
        // draws anything.
        if (column.dy() > 0 && column.x1() >= -curveWidth)
            painter.drawLine(column);
    };

    const ovra::FloatKey* previous = nullptr;
    for (const auto& key : curve.keys) {
        // Axis would place NaN far outside the view and bend the curve towards it. Skipping the
        // key joins its neighbours directly.
        if (std::isnan(key->time) || std::isnan(key->value))
            continue;
        const QPoint point = pointOf(*key);
        if (previous && point.x() <= column.x1()) {
            // Only the extent in y grows: keys at heights 10, 90 and 30 in one column become a
            // line from 10 to 90.
            column.setLine(column.x1(), std::min(column.y1(), point.y()), column.x1(),
                           std::max(column.y2(), point.y()));
        } else {
            drawColumn();
            if (previous && point.x() >= -curveWidth)
                drawSegment(painter, *previous, *key);
            // Comes after the segment is drawn, so that the one crossing the right edge is still
            // seen. All later keys lie further right.
            if (point.x() > times.length + curveWidth)
                return;
            column = QLine(point, point);
        }
        // Also set within a column, so the next segment leaves from the column's last key, with
        // that key's slope.
        previous = key.get();
    }
    drawColumn();
}

void CurvePlot::drawSegment(QPainter& painter, const ovra::FloatKey& from,
                            const ovra::FloatKey& to) const
{
    const QPoint start = pointOf(from);
    const QPoint end = pointOf(to);
    // The control points lie a third of the way in from each key. For keys 100 pixels apart and a
    // slope of 2, that is 33 pixels across and 66 down.
    const float reach = float(end.x() - start.x()) * 0.33333f;
    const auto rise = [reach](float slope) { return Axis::truncated(reach * usableSlope(slope)); };

    QPainterPath path(start);
    path.cubicTo(start + QPoint(int(reach), rise(from.rightSlope)),
                 end + QPoint(-int(reach), rise(to.leftSlope)), end);
    painter.drawPath(path);
}

void CurvePlot::drawKeys(QPainter& painter, const Curves& curves) const
{
    // Widened by the radius, so that a key just outside the view still shows the part of its
    // circle that reaches in.
    const QRect view = QRect(0, 0, times.length, values.length)
                           .adjusted(-keyRadius, -keyRadius, keyRadius, keyRadius);
    std::vector<QPoint> points;
    for (const ovra::FloatKeyFrame* curve : curves) {
        for (const auto& key : curve->keys) {
            if (const QPoint point = pointOf(*key); view.contains(point))
                points.push_back(point);
        }
    }

    // In a crowd, one knob stands for each cell of 7 x 7 pixels: points (21, 30) and (26, 34)
    // share cell (3, 4). Otherwise only keys on the very same pixel are merged.
    const int cellSize = points.size() > crowd ? keyRadius : 1;
    QSet<QPair<int, int>> takenCells;
    for (const QPoint& point : points) {
        const QPair<int, int> cell(point.x() / cellSize, point.y() / cellSize);
        if (!takenCells.contains(cell)) {
            takenCells.insert(cell);
            drawKnob(painter, point, keyRadius);
        }
    }
}

void CurvePlot::drawSelectedKey(QPainter& painter, const ovra::FloatKey& key) const
{
    for (const QPoint& handle : {leftHandleOf(key), rightHandleOf(key)}) {
        // Set anew for each handle, because drawKnob leaves the painter without a pen.
        painter.setPen(Qt::white);
        painter.drawLine(pointOf(key), handle);
        drawKnob(painter, handle, handleRadius);
    }
    // Drawn last, to cover the inner ends of both lines.
    drawKnob(painter, pointOf(key), keyRadius);
}
