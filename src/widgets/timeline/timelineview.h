#pragma once

#include "widgets/timeline/axis.h"

#include <QWidget>

#include <functional>

struct AnimationWidgetData;

/// The base of the views that lie along the shared time axis. It pans with the middle button and
/// zooms with the wheel, and hands the other buttons to the subclass.
class TimelineView : public QWidget
{
    Q_OBJECT

public:
    /// Not owned. Without it the view paints nothing and ignores the mouse.
    void setAnimWidgetData(AnimationWidgetData* shared) { animWidgetData = shared; }

    int timeToPos(double seconds) const { return timeAxis().toPixel(seconds); }
    float posToTime(int x) const { return float(timeAxis().toValue(x)); }

signals:
    /// This view has been panned or zoomed.
    void timeRangeChanged(float timeStart, float timeEnd);
    /// The user has put the time cursor there, with a click or a drag.
    void cursorMoved(float timeInSeconds);

protected:
    /// Major grid lines and labelled ticks are never closer than this, in seconds.
    static constexpr double smallestTimeStep = 10;

    explicit TimelineView(QWidget* parent);

    virtual void paint(QPainter& painter) = 0;
    /// At mousePos.
    virtual void leftPressed() = 0;
    /// From mousePos to the position.
    virtual void leftDragged(const QPoint& position) = 0;
    /// Pressed and released at mousePos.
    virtual void rightClicked() {}
    virtual void pan(const QPoint& pixels);

    Axis timeAxis() const;
    /// Puts the time cursor at x, and says so. On the pixel of the last key, at that key's time.
    void scrubTo(int x);

    /// Draws lineAt(pixel) for every minor and major tick of the axis.
    static void drawGrid(QPainter& painter, const Axis& axis, double smallestStep,
                         const std::function<QLine(int)>& lineAt);
    /// Fills the view, and draws the time grid over it.
    void drawBackgroundLines(QPainter& painter) const;
    void drawCursorLine(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    AnimationWidgetData* animWidgetData = nullptr;
    /// Where the last mouse event was.
    QPoint mousePos;

private:
    /// Within reach of the keys: the view can't be zoomed out further than widestSpan, nor panned
    /// so far that the keys' times leave it.
    void setTimeRange(const Axis& axis);
    double widestSpan() const;

    QPoint pressPos;
};
