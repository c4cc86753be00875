#pragma once

#include "animation/animation.h"
#include "support/editor/editor.h"
#include "widgets/timeline/animationwidget.h"
#include "widgets/timeline/keyframecurvewidget.h"
#include "widgets/timeline/keyframewidget.h"
#include "widgets/timeline/timelinewidget.h"

#include <QTreeWidget>

namespace test {

/// Works a Timeline dock with the mouse. Rows are named "position" or "position/X".
class TimelineDriver
{
public:
    TimelineDriver(AnimationWidget* dock, Answers& answers);

    template <typename T>
    T* child(const QString& name) const
    {
        return find<T>(dock, name);
    }
    const AnimationWidgetData& view() const { return dock->getAnimWidgetData(); }

    void press(const QString& buttonName) const;
    /// Drags the ruler's cursor to the pixel of that time.
    void scrubTo(double time) const;
    /// Chooses the property from the Insert Keyframe menu.
    void insertKey(const QString& property) const;

    /// The visible rows, from the top.
    QStringList rows() const;
    void selectRow(const QString& row) const;
    void chooseFromRowMenu(const QString& row, const QString& entry) const;
    /// The point of the dope sheet at that time which is level with the tree's row.
    QPoint diamond(const QString& row, double time) const;
    /// Right-clicks there, and chooses Delete from the menu.
    void deleteAt(QWidget* view, const QPoint& point) const;

    AnimationWidget* const dock;
    TimelineWidget* const ruler;
    KeyFrameWidget* const dopeSheet;
    KeyFrameCurveWidget* const curves;
    QTreeWidget* const tree;

private:
    QPoint rowCenter(const QString& row) const;

    Answers& answers;
};

using Times = QList<double>;

/// The times of the curve's keys in their stored order, to a tenth of a second.
Times keyTimes(const ovra::FloatKeyFrame* curve);

} // namespace test
