/*
 * Plots the value curves of the row selected in the property tree, time running across and values
 * up, and lets the mouse edit their keys. A left press settles in dragMode what is grabbed, and
 * the moves that follow act on that until the next press. Drags write straight into the
 * animation's keys, then emit keysEdited, after which the key pointers in hand are no longer used.
 * Panning shifts the value range here and leaves the time range to TimelineView.
 */
#include "widgets/timeline/keyframecurvewidget.h"

#include "widgets/timeline/animationwidgetdata.h"
#include "widgets/timeline/keyframelabeltreewidget.h"

#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

namespace {

constexpr double smallestValueStep = 1;
constexpr int valueTickLength = 15;
// Stands in for the infinite slope of an upright handle, so that the slopes stay finite numbers.
constexpr float verticalSlope = 1e8f;

void addSubmenu(QMenu& menu, const QString& title, const QStringList& entries)
{
    QMenu* submenu = menu.addMenu(title);
    for (const QString& entry : entries)
        submenu->addAction(entry);
}

} // namespace

KeyFrameCurveWidget::KeyFrameCurveWidget(QWidget* parent) : TimelineView(parent)
{
    setObjectName("KeyFrameCurveWidget");
    setWindowTitle("Form");
    resize(400, 300);
}

void KeyFrameCurveWidget::setLabelWidget(KeyFrameLabelTreeWidget* tree)
{
    labelWidget = tree;
    connect(tree->getTree(), &QTreeWidget::itemSelectionChanged, this,
            &KeyFrameCurveWidget::selectedCurveChanged);
}

void KeyFrameCurveWidget::selectedCurveChanged()
{
    // Not at once: the tree may be in the middle of removing rows.
    update();
}

CurvePlot::Curves KeyFrameCurveWidget::shownCurves() const
{
    CurvePlot::Curves curves;
    const QTreeWidgetItem* item = labelWidget ? labelWidget->getSelectedTreeItem() : nullptr;
    if (!item)
        return curves;

    // A property row with several components has no curve itself and adds nothing; its child rows
    // add theirs. A row with its own curve has no children, so it yields just that one.
    const auto addCurveOf = [&](const QTreeWidgetItem* row) {
        if (ovra::FloatKeyFrame* curve = KeyFrameLabelTreeWidget::getKeyFrameData(row).keyFrame)
            curves.push_back(curve);
    };
    addCurveOf(item);
    for (int i = 0; i < item->childCount(); ++i)
        addCurveOf(item->child(i));
    return curves;
}

ovra::FloatKey* KeyFrameCurveWidget::shownSelectedKey() const
{
    for (const ovra::FloatKeyFrame* curve : shownCurves()) {
        // selectedKey is only compared here, not dereferenced, and the pointer handed out comes
        // from the curve.
        for (const auto& key : curve->keys) {
            if (key.get() == selectedKey)
                return key.get();
        }
    }
    return nullptr;
}

Axis KeyFrameCurveWidget::valueAxis() const
{
    if (!animWidgetData)
        return {};
    // The axis starts at the maximum because pixel rows count downwards. With values from 10 to
    // -10 over 200 pixels, a drag of 20 pixels down changes a value by -2.
    return {animWidgetData->maxValue, animWidgetData->minValue, height()};
}

void KeyFrameCurveWidget::paint(QPainter& painter)
{
    drawBackgroundLines(painter);
    drawGrid(painter, valueAxis(), smallestValueStep,
             [](int y) { return QLine(0, y, valueTickLength, y); });

    const CurvePlot::Curves curves = shownCurves();
    for (const ovra::FloatKeyFrame* curve : curves)
        plot().drawCurve(painter, *curve);
    plot().drawKeys(painter, curves);
    if (const ovra::FloatKey* key = shownSelectedKey())
        plot().drawSelectedKey(painter, *key);
}

void KeyFrameCurveWidget::leftPressed()
{
    const ovra::FloatKey* key = shownSelectedKey();
    // Handles are tested before keys, so a handle lying over another key can still be grabbed
    // without losing the selection.
    if (key && CurvePlot::hitsHandle(plot().leftHandleOf(*key), mousePos)) {
        dragMode = DragMode::LeftHandle;
    } else if (key && CurvePlot::hitsHandle(plot().rightHandleOf(*key), mousePos)) {
        dragMode = DragMode::RightHandle;
    } else {
        selectedKey = plot().keyAt(shownCurves(), mousePos);
        dragMode = selectedKey ? DragMode::Key : DragMode::None;
    }
    repaint();
}

void KeyFrameCurveWidget::leftDragged(const QPoint& position)
{
    if (dragMode == DragMode::None) {
        scrubTo(position.x());
        return;
    }

    ovra::FloatKey* key = shownSelectedKey();
    // The step since the last mouse event: TimelineView moves mousePos on only after this returns,
    // so the steps add up to the whole drag.
    const QPoint pixels = position - mousePos;
    if (!key || pixels.isNull())
        return;

    if (dragMode == DragMode::Key) {
        key->time += timeAxis().distance(pixels.x());
        key->value += float(valueAxis().distance(pixels.y()));
    } else {
        dragHandle(*key, position);
    }
    // A key was found, so labelWidget and its selected row can't be null here.
    const QTreeWidgetItem* row = labelWidget->getSelectedTreeItem();
    const QString propertyName = KeyFrameLabelTreeWidget::getKeyFrameData(row).propertyName;
    emit keysEdited(propertyName);
}

void KeyFrameCurveWidget::dragHandle(ovra::FloatKey& key, const QPoint& position) const
{
    // Both slopes are pixels down per pixel outwards from the key. A left handle 40 pixels left
    // and 20 down gets 20 / 40 = 0.5; a joined right one then gets -0.5, which is 20 up at 40 to
    // the right, so the two form a straight line.
    const bool isLeft = dragMode == DragMode::LeftHandle;
    float& slope = isLeft ? key.leftSlope : key.rightSlope;
    float& oppositeSlope = isLeft ? key.rightSlope : key.leftSlope;

    // A handle can't cross to the key's other side: it stops upright.
    const QPoint offset = position - plot().pointOf(key);
    const int reach = isLeft ? -offset.x() : offset.x();
    if (reach > 0)
        slope = float(offset.y()) / float(reach);
    else
        slope = offset.y() < 0 ? -verticalSlope : verticalSlope;

    if (key.handleMode == ovra::HandleMode::Joined)
        oppositeSlope = -slope;
}

void KeyFrameCurveWidget::rightClicked()
{
    if (!plot().keyAt(shownCurves(), mousePos))
        return;

    // The entries have no effect.
    QMenu menu(this);
    menu.addAction("Delete");
    menu.addSeparator();
    addSubmenu(menu, "Handles", {"Auto", "Broken", "Flat"});
    for (const char* side : {"Left Tangent", "Right Tangent"})
        addSubmenu(menu, side, {"Free", "Linear", "Constant"});
    menu.exec(mapToGlobal(mousePos));
}

void KeyFrameCurveWidget::pan(const QPoint& pixels)
{
    // The values must be stored before the base class pans, as that repaints the views.
    const Axis values = valueAxis().panned(pixels.y());
    animWidgetData->maxValue = values.start;
    animWidgetData->minValue = values.end;
    TimelineView::pan(pixels);
}
