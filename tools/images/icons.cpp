/*
 * Draws small icons and light markers as vector shapes on transparent canvases, in drawing units
 * that the canvas turns into pixels. The two markers share a scheme: they build paths and have
 * each one outlined and filled, back to front. The other icons draw straight onto their canvas.
 */
#include "icons.h"

#include "canvas.h"

#include <QPainterPath>

namespace {

const QColor lampColor(0xffd766);

/// Markers are drawn on a 32-unit grid, into a texture of 256 pixels.
constexpr QSize markerSize(32, 32);
constexpr int markerScale = 8;

void drawOutlined(QPainter& painter, const QPainterPath& shape, const QColor& color)
{
    // The fill goes on last and hides the inner half of the stroke, leaving an outline 0.9 units
    // wide.
    painter.strokePath(shape, roundPen(QColor(0x1b2026), 1.8));
    painter.fillPath(shape, color);
}

/// Rays around a centre, one every 45 degrees from `first` to `last`.
QPainterPath rays(QPointF center, qreal inner, qreal outer, int first, int last)
{
    QPainterPath lines;
    // Angles run counterclockwise from the right, so 0 to 180 gives five rays over the upper half,
    // and 0 to 315 gives eight all round.
    for (int angle = first; angle <= last; angle += 45) {
        lines.moveTo(center + QLineF::fromPolar(inner, angle).p2());
        lines.lineTo(center + QLineF::fromPolar(outer, angle).p2());
    }
    // The lines become an area, because drawOutlined() needs something to fill. The curve
    // threshold is in drawing units, which the markers enlarge eightfold, so it has to be small
    // for the ends to look round.
    QPainterPathStroker stroker(roundPen(lampColor, 1.8));
    stroker.setCurveThreshold(0.01);
    return stroker.createStroke(lines);
}

} // namespace

QImage checkBox(bool checked)
{
    Canvas canvas({20, 20}, 2);
    canvas.setPen(QPen(checked ? accentColor : QColor(0x777d83), 1));
    canvas.setBrush(checked ? accentColor : QColor(0x26282a));
    canvas.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 2.5, 2.5);
    if (checked) {
        canvas.setPen(roundPen(Qt::white, 2));
        canvas.drawPolyline(QPolygonF({{6, 10.3}, {8.8, 13}, {14, 7.2}}));
    }
    return canvas.finish();
}

QImage comboArrow(const QColor& color)
{
    Canvas canvas({18, 14}, 2);
    canvas.setPen(roundPen(color, 1.6));
    canvas.drawPolyline(QPolygonF({{4, 5}, {8, 9}, {12, 5}}));
    return canvas.finish();
}

QImage toolBarHandle(Qt::Orientation orientation)
{
    Canvas canvas({24, 24});
    canvas.setBrush(QColor(0x6b6f77));
    for (const int across : {9, 13}) {
        for (int along = 3; along < 22; along += 4) {
            const QPoint corner(across, along);
            // The two lines of five dots stand across the bar's direction, so a vertical bar has x
            // and y swapped.
            const bool upright = orientation == Qt::Horizontal;
            canvas.drawRect(QRect(upright ? corner : corner.transposed(), QSize(2, 2)));
        }
    }
    return canvas.finish();
}

QImage bulbMarker()
{
    QPainterPath socket;
    socket.addRoundedRect(QRectF(13, 24, 6, 5), 2, 2);

    QPainterPath glass({13, 24.5});
    glass.cubicTo({13, 21}, {9, 20}, {9, 15});
    glass.arcTo(QRectF(9, 8, 14, 14), 180, -180);
    glass.cubicTo({23, 20}, {19, 21}, {19, 24.5});
    glass.closeSubpath();

    Canvas canvas(markerSize, markerScale);
    drawOutlined(canvas, rays({16, 15}, 10.5, 12.5, 0, 180), lampColor);
    drawOutlined(canvas, socket, QColor(0xd6dbdf));
    drawOutlined(canvas, glass, lampColor);
    canvas.setPen(roundPen(Qt::white, 1.3));
    // Qt counts arcs in sixteenths of a degree, so the glint goes from 105 to 170 degrees, at the
    // upper left.
    canvas.drawArc(QRectF(11.5, 10.5, 9, 9), 105 * 16, 65 * 16);
    return canvas.finish();
}

QImage sunMarker()
{
    const QPointF center(16, 16);
    QPainterPath disc;
    disc.addEllipse(center, 6.5, 6.5);

    Canvas canvas(markerSize, markerScale);
    // The rays reach 13.5, plus 0.9 for the round end and 0.9 for the outline: 15.3 of the 16
    // units to the edge.
    drawOutlined(canvas, rays(center, 10, 13.5, 0, 315), lampColor);
    drawOutlined(canvas, disc, lampColor);
    return canvas.finish();
}
