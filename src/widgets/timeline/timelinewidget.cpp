/*
 * Paints the time ruler and turns left-button input into time scrubbing. paint() works in layers,
 * each over the one before: background, ticks with their labels, the translucent highlight if one
 * is set, then the cursor's line and marker, so the cursor is never tinted. A press and a drag
 * both hand a horizontal pixel position to scrubTo(). The highlight is kept in seconds and
 * converted at each paint.
 */
#include "widgets/timeline/timelinewidget.h"

#include "widgets/timeline/animationwidgetdata.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr QColor rulerColor(80, 80, 80);
constexpr QColor tickColor(200, 200, 200);
constexpr QColor highlightColor(200, 200, 255, 100);

} // namespace

TimelineWidget::TimelineWidget(QWidget* parent) : TimelineView(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setGeometry(0, 0, 100, 21);
}

QString TimelineWidget::formatTime(double seconds)
{
    // Fractions are cut off, not rounded: 3725.9 becomes 3725 and reads 01:02:05. Hours don't
    // wrap, so 100 hours show as 100:00:00.
    const auto whole = qint64(seconds);
    const auto field = [](qint64 number) { return QString::number(number).rightJustified(2, '0'); };
    return QString("%1:%2:%3").arg(field(whole / 3600), field(whole / 60 % 60), field(whole % 60));
}

void TimelineWidget::showHighlight(float start, float end)
{
    highlightStart = start;
    highlightEnd = end;
    highlightVisible = true;
    repaint();
}

void TimelineWidget::hideHighlight()
{
    highlightVisible = false;
    repaint();
}

void TimelineWidget::paint(QPainter& painter)
{
    painter.fillRect(rect(), rulerColor);
    drawTicks(painter);
    if (highlightVisible) {
        const int left = timeToPos(highlightStart);
        painter.fillRect(left, 0, timeToPos(highlightEnd) - left, height(), highlightColor);
    }
    drawCursorLine(painter);
    drawCursorMarker(painter);
}

void TimelineWidget::drawTicks(QPainter& painter) const
{
    const Axis axis = timeAxis();
    // Ticks fill the lower third: at a height of 21 they run from 14 to 21.
    const int top = int(height() - height() / 3.0);
    const double step = axis.majorStep(smallestTimeStep);
    // Where the labels would run into each other, only every other tick has one.
    const int labelWidth = fontMetrics().horizontalAdvance(formatTime(axis.end)) + 6;
    // With a step of 5 seconds and labels wider than that, labelStep is 10: 0, 10 and 20 get a
    // label, 5 and 15 only a tick.
    const double labelStep = axis.distance(labelWidth) > step ? 2 * step : step;

    painter.setPen(tickColor);
    for (const double time : axis.ticks(step)) {
        const int x = axis.toPixel(time);
        painter.drawLine(x, top, x, height());
        // A label cut off at an edge would read as another time.
        const QString label = formatTime(time);
        const int left = x + 3;
        const bool fits = left >= 0 && left + fontMetrics().horizontalAdvance(label) <= width();
        if (fits && std::fmod(time, labelStep) == 0)
            painter.drawText(left, height() - 5, label);
    }
}

void TimelineWidget::drawCursorMarker(QPainter& painter) const
{
    QPainterPath marker;
    // The shape is centred on x = 0 with its tip at y = 20, so moving it by the cursor's position
    // puts the tip on the cursor's time.
    marker.addPolygon(QPolygonF({{-5, 0}, {5, 0}, {5, 15}, {0, 20}, {-5, 15}}));
    painter.fillPath(marker.translated(timeToPos(animWidgetData->cursorPos), 0), Qt::white);
}

void TimelineWidget::leftPressed()
{
    scrubTo(mousePos.x());
}

void TimelineWidget::leftDragged(const QPoint& position)
{
    scrubTo(position.x());
}
