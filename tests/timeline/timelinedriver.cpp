/*
 * Turns row names and times into mouse input on the dock's widgets, and reads the rows and key
 * times back. A row's name is looked up in the tree to get a point, and a time becomes a pixel
 * through the ruler or the dope sheet. Menu answers are registered before the click that opens the
 * menu.
 */
#include "timeline/timelinedriver.h"

#include <QAbstractButton>

namespace test {

namespace {

QString pathOf(const QTreeWidgetItem* item)
{
    return item->parent() ? item->parent()->text(0) + '/' + item->text(0) : item->text(0);
}

} // namespace

// child() searches the dock, so dock has to stay the first member, initialised before the widgets
// that are found in it.
TimelineDriver::TimelineDriver(AnimationWidget* dock, Answers& answers)
    : dock(dock), ruler(child<TimelineWidget>({})), dopeSheet(child<KeyFrameWidget>({})),
      curves(child<KeyFrameCurveWidget>({})), tree(child<QTreeWidget>({})), answers(answers)
{}

void TimelineDriver::press(const QString& buttonName) const
{
    click(child<QAbstractButton>(buttonName));
}

void TimelineDriver::scrubTo(double time) const
{
    const QPoint target(ruler->timeToPos(time), 10);
    drag(ruler, target + QPoint(20, 0), target);
}

void TimelineDriver::insertKey(const QString& property) const
{
    answers.expectMenu({property});
    press("insertFrame");
}

QStringList TimelineDriver::rows() const
{
    QStringList paths;
    // itemBelow() steps through visible rows, so the children of a collapsed row are left out; an
    // empty tree gives an empty list.
    for (const QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item))
        paths.append(pathOf(item));
    return paths;
}

QPoint TimelineDriver::rowCenter(const QString& row) const
{
    for (const QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item)) {
        if (pathOf(item) == row)
            return tree->visualItemRect(item).center();
    }
    qFatal("The tree has no row %s", qPrintable(row));
}

void TimelineDriver::selectRow(const QString& row) const
{
    click(tree->viewport(), rowCenter(row));
}

void TimelineDriver::chooseFromRowMenu(const QString& row, const QString& entry) const
{
    answers.expectMenu({entry});
    openContextMenu(tree->viewport(), rowCenter(row));
}

void TimelineDriver::deleteAt(QWidget* view, const QPoint& point) const
{
    answers.expectMenu({"Delete"});
    click(view, point, Qt::RightButton);
}

QPoint TimelineDriver::diamond(const QString& row, double time) const
{
    // The tree and the dope sheet have coordinates of their own, so the height goes by way of the
    // dock, which contains both.
    const QPoint inDock = tree->viewport()->mapTo(dock, rowCenter(row));
    return {dopeSheet->timeToPos(time), dopeSheet->mapFrom(dock, inDock).y()};
}

Times keyTimes(const ovra::FloatKeyFrame* curve)
{
    Times times;
    // A time of 2.46 becomes 24.6, then 25, then 2.5.
    for (const auto& key : curve->keys)
        times.append(std::round(key->time * 10) / 10);
    return times;
}

} // namespace test
