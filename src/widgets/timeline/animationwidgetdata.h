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

    /// The seconds at the left and right edges.
    double rangeStart = -5;
    double rangeEnd = 70;
    /// The values at the bottom and top of the curve editor.
    double minValue = -11;
    double maxValue = 11;
    /// The time cursor, in seconds.
    float cursorPos = 0;
    QList<QWidget*> widgets;
};
