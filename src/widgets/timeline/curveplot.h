#pragma once

#include "animation/keyframe.h"
#include "widgets/timeline/axis.h"

#include <QPoint>

class QPainter;

/// Where curves, keys and tangent handles lie in the curve editor, and how they are drawn.
///
/// Slopes are in pixels downwards per pixel away from the key. Drawing takes a time that depends
/// on the size of the view, and hardly on the number of keys.
class CurvePlot
{
public:
    using Curves = std::vector<ovra::FloatKeyFrame*>;

    CurvePlot(const Axis& timeAxis, const Axis& valueAxis) : times(timeAxis), values(valueAxis) {}

    QPoint pointOf(const ovra::FloatKey& key) const;
    QPoint leftHandleOf(const ovra::FloatKey& key) const;
    QPoint rightHandleOf(const ovra::FloatKey& key) const;

    /// The first key whose circle holds the position, or null.
    ovra::FloatKey* keyAt(const Curves& curves, const QPoint& position) const;
    static bool hitsHandle(const QPoint& handle, const QPoint& position);

    void drawCurve(QPainter& painter, const ovra::FloatKeyFrame& curve) const;
    void drawKeys(QPainter& painter, const Curves& curves) const;
    /// The key with its two handles.
    void drawSelectedKey(QPainter& painter, const ovra::FloatKey& key) const;

private:
    void drawSegment(QPainter& painter, const ovra::FloatKey& from, const ovra::FloatKey& to) const;

    Axis times;
    Axis values;
};
