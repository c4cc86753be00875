#include "widgets/timeline/timelineview.h"

#include "widgets/timeline/animationwidgetdata.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QColor backgroundColor(50, 50, 50);
constexpr QColor minorLineColor(55, 55, 55);
constexpr QColor majorLineColor(150, 150, 150);

constexpr double zoomOutFactor = 1.2;
constexpr double zoomInFactor = 0.8;

/// The part of the view at each end, as a share of its span, that doesn't count as showing the
/// keys' times: a key there would be too easy to miss.
constexpr double keyMargin = 0.05;
/// The view may show twice the span of the keys, or else as much as the finest ticks suit.
constexpr double widestZoom = 2;
constexpr double leastWidestSpan = 100;

} // namespace

TimelineView::TimelineView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

Axis TimelineView::timeAxis() const
{
    if (!animWidgetData)
        return {};
    return {animWidgetData->rangeStart, animWidgetData->rangeEnd, width()};
}

void TimelineView::setTimeRange(const Axis& axis)
{
    const Axis reachable =
        axis.reaching(animWidgetData->keysStart, animWidgetData->keysEnd, keyMargin);
    animWidgetData->rangeStart = reachable.start;
    animWidgetData->rangeEnd = reachable.end;
    animWidgetData->repaintWidgets();
    emit timeRangeChanged(float(reachable.start), float(reachable.end));
}

double TimelineView::widestSpan() const
{
    return std::max(leastWidestSpan,
                    widestZoom * (animWidgetData->keysEnd - animWidgetData->keysStart));
}

void TimelineView::pan(const QPoint& pixels)
{
    setTimeRange(timeAxis().panned(pixels.x()));
}

void TimelineView::scrubTo(int x)
{
    // A cursor drawn on the last key takes that key's time, which a pixel's seldom is: a hair
    // before it shows another pose than the key's, and past it a loop starts again.
    const double lastKey = animWidgetData->keysEnd;
    animWidgetData->cursorPos = timeToPos(lastKey) == x ? float(lastKey) : posToTime(x);
    animWidgetData->repaintWidgets();
    emit cursorMoved(animWidgetData->cursorPos);
}

void TimelineView::drawGrid(QPainter& painter, const Axis& axis, double smallestStep,
                            const std::function<QLine(int)>& lineAt)
{
    const auto drawLines = [&](double step, const QColor& color) {
        painter.setPen(color);
        for (const double tick : axis.ticks(step))
            painter.drawLine(lineAt(axis.toPixel(tick)));
    };
    const double step = axis.majorStep(smallestStep);
    drawLines(step / 10, minorLineColor);
    drawLines(step, majorLineColor);
}

void TimelineView::drawBackgroundLines(QPainter& painter) const
{
    painter.fillRect(rect(), backgroundColor);
    drawGrid(painter, timeAxis(), smallestTimeStep,
             [this](int x) { return QLine(x, 0, x, height()); });
}

void TimelineView::drawCursorLine(QPainter& painter) const
{
    const int x = timeToPos(animWidgetData->cursorPos);
    painter.setPen(Qt::white);
    painter.drawLine(x, 0, x, height());
}

void TimelineView::paintEvent(QPaintEvent*)
{
    if (!animWidgetData)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
}

void TimelineView::mousePressEvent(QMouseEvent* event)
{
    mousePos = pressPos = event->pos();
    if (animWidgetData && event->button() == Qt::LeftButton)
        leftPressed();
}

void TimelineView::mouseMoveEvent(QMouseEvent* event)
{
    if (animWidgetData && event->buttons().testFlag(Qt::LeftButton))
        leftDragged(event->pos());
    if (animWidgetData && event->buttons().testFlag(Qt::MiddleButton))
        pan(event->pos() - mousePos);
    mousePos = event->pos();
}

void TimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    mousePos = event->pos();
    if (animWidgetData && event->button() == Qt::RightButton && mousePos == pressPos)
        rightClicked();
}

void TimelineView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (!animWidgetData || delta == 0)
        return;
    const Axis axis = timeAxis();
    const double factor = delta < 0 ? zoomOutFactor : zoomInFactor;
    const double span = axis.end - axis.start;
    setTimeRange(axis.zoomed(int(event->position().x()), std::min(factor, widestSpan() / span)));
}
