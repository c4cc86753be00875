#pragma once

#include "widgets/timeline/curveplot.h"
#include "widgets/timeline/timelineview.h"

class KeyFrameLabelTreeWidget;

/// The curve editor: the curves of the row that is selected in the property tree. The left button
/// drags keys and the selected key's handles, or the cursor on empty space. It doesn't zoom.
class KeyFrameCurveWidget : public TimelineView
{
    Q_OBJECT

public:
    explicit KeyFrameCurveWidget(QWidget* parent = nullptr);

    void setLabelWidget(KeyFrameLabelTreeWidget* tree);

    /// Asks the tree each time, so that none of them can be gone.
    CurvePlot::Curves shownCurves() const;
    CurvePlot plot() const { return {timeAxis(), valueAxis()}; }

public slots:
    void selectedCurveChanged();

signals:
    /// A key or handle was moved. The receiver must sort the curves and refresh the tree at once.
    void keysEdited(const QString& propertyName);

protected:
    void paint(QPainter& painter) override;
    void leftPressed() override;
    void leftDragged(const QPoint& position) override;
    void rightClicked() override;
    void pan(const QPoint& pixels) override;
    void wheelEvent(QWheelEvent*) override {}

private:
    enum class DragMode { None, Key, LeftHandle, RightHandle };

    Axis valueAxis() const;
    /// The selected key, or null when it isn't a key of a shown curve.
    ovra::FloatKey* shownSelectedKey() const;
    void dragHandle(ovra::FloatKey& key, const QPoint& position) const;

    KeyFrameLabelTreeWidget* labelWidget = nullptr;
    /// May have been deleted: read it through shownSelectedKey.
    const ovra::FloatKey* selectedKey = nullptr;
    DragMode dragMode = DragMode::None;
};
