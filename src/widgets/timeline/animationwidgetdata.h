#pragma once

#include <QList>
#include <QWidget>

/// What the ruler, the dope sheet and the curve editor share. Whoever changes it calls
/// repaintWidgets, which is all that keeps the three in step.
struct AnimationWidgetData
{
    /// Repaints at once, so that the views follow the mouse without lag.
    void repaintWidgets() const
    {
        for (QWidget* widget : widgets)
            widget->repaint();
    }

    /// Back to the view that every world starts with: the cursor at 0, no keys to keep in reach.
    void reset()
    {
        const QList<QWidget*> views = widgets;
        *this = {};
        widgets = views;
    }

    /// The seconds at the left and right edges of the first view.
    static constexpr double firstRangeStart = -5;
    static constexpr double firstRangeEnd = 70;

    /// The seconds at the left and right edges.
    double rangeStart = firstRangeStart;
    double rangeEnd = firstRangeEnd;
    /// The values at the bottom and top of the curve editor.
    double minValue = -11;
    double maxValue = 11;
    /// The time cursor, in seconds.
    float cursorPos = 0;
    /// The times from 0 to the current animation's keys, which panning and zooming keep in reach.
    double keysStart = 0;
    double keysEnd = 0;
    QList<QWidget*> widgets;
};
