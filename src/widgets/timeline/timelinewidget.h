#pragma once

#include "widgets/timeline/timelineview.h"

/// The time ruler: labelled ticks, and the time cursor, which the left button drags.
class TimelineWidget : public TimelineView
{
    Q_OBJECT

public:
    explicit TimelineWidget(QWidget* parent = nullptr);

    /// A tick's label: hours, minutes and whole seconds.
    static QString formatTime(double seconds);

    /// Tints a span of seconds.
    void showHighlight(float start, float end);
    void hideHighlight();

protected:
    void paint(QPainter& painter) override;
    void leftPressed() override;
    void leftDragged(const QPoint& position) override;

private:
    void drawTicks(QPainter& painter) const;
    void drawCursorMarker(QPainter& painter) const;

    float highlightStart = 0;
    float highlightEnd = 0;
    bool highlightVisible = false;
};
