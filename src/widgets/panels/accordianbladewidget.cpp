/*
 * Builds a panel whose title bar folds a pane of rows away, and offers a method for each kind of
 * row. The title bar's button leads to onPanelToggled(), which shows or hides the pane. All rows
 * pass through addRow(), which makes them children of the pane and appends them to its layout, so
 * they appear in the order of the calls. clearPanel() empties that layout again, after which
 * pointers to earlier rows must no longer be used.
 */
#include "widgets/panels/accordianbladewidget.h"

#include "widgets/panels/transformeditor.h"
#include "widgets/values/filepickerwidget.h"
#include "widgets/values/hfloatsliderwidget.h"
#include "widgets/values/propertywidget.h"
#include "widgets/values/simplerows.h"
#include "widgets/values/texturepickerwidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

constexpr int titleBarHeight = 30;

/// Shared, so that a selection doesn't parse and render the pictures again.
const QIcon& chevron(bool expanded)
{
    // Function statics are made at the first call, when a widget is being built and the
    // application object thus exists, which icons need.
    static const QIcon down(":/icons/chevron-arrow-down.svg");
    static const QIcon right(":/icons/right-chevron.svg");
    return expanded ? down : right;
}

} // namespace

AccordianBladeWidget::AccordianBladeWidget(QWidget* parent)
    : QWidget(parent), contentPane(new QWidget(this))
{
    setObjectName("AccordianBladeWidget");

    contentPane->setObjectName("contentpane");
    auto* rows = new QVBoxLayout(contentPane);
    rows->setSpacing(6);
    rows->setContentsMargins(9, 9, 9, 9);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(7);
    column->setContentsMargins({});
    column->addWidget(createTitleBar());
    column->addWidget(contentPane);

    // Both parts have to exist by now, since this hides the pane.
    collapse();
}

QWidget* AccordianBladeWidget::createTitleBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("bg");
    bar->setFixedHeight(titleBarHeight);

    toggle = new QPushButton(chevron(true), {}, bar);
    toggle->setObjectName("toggle");
    // Being checkable, the button emits toggled at each click, whichever way it flips.
    toggle->setCheckable(true);
    toggle->setFixedSize(titleBarHeight, titleBarHeight);
    toggle->setIconSize({24, 24});
    connect(toggle, &QPushButton::toggled, this, &AccordianBladeWidget::onPanelToggled);

    title = new QLabel("Placeholder Text", bar);
    title->setObjectName("content_title");

    auto* line = new QHBoxLayout(bar);
    line->setSpacing(7);
    line->setContentsMargins({});
    line->addWidget(toggle);
    line->addWidget(title);
    return bar;
}

void AccordianBladeWidget::setPanelTitle(const QString& text)
{
    title->setText(text);
}

QString AccordianBladeWidget::getPanelTitle() const
{
    return title->text();
}

// Lifts the minimum that collapse() sets to the height of the title bar, and leaves the height to
// the layout.
void AccordianBladeWidget::expand()
{
    setMinimumHeight(0);
    contentPane->show();
}

void AccordianBladeWidget::collapse()
{
    contentPane->hide();
    setMinimumHeight(titleBarHeight);
}

void AccordianBladeWidget::onPanelToggled()
{
    // The pane decides, not the button's checked state, which expand() doesn't touch: after a call
    // to expand(), the next click collapses the blade. isHidden() is also right while the blade
    // itself isn't on screen, where isVisible() would be false for an open pane.
    const bool expanding = contentPane->isHidden();
    toggle->setIcon(chevron(expanding));
    if (expanding)
        expand();
    else
        collapse();
}

void AccordianBladeWidget::clearPanel()
{
    // takeAt() returns null once the layout is empty, which ends the loop. The layout item is
    // freed at once, but its widget lives until the event loop runs again, so it is hidden to keep
    // it from being seen until then. Each item holds a widget, as addRow() adds nothing else.
    while (const std::unique_ptr<QLayoutItem> item{contentPane->layout()->takeAt(0)}) {
        item->widget()->hide();
        item->widget()->deleteLater();
    }
}

// The row type needs a constructor that takes its parent.
template <typename Row>
Row* AccordianBladeWidget::addRow()
{
    auto* row = new Row(contentPane);
    contentPane->layout()->addWidget(row);
    return row;
}

template <typename Row>
Row* AccordianBladeWidget::addRow(const QString& label)
{
    Row* row = addRow<Row>();
    row->setLabel(label);
    return row;
}

TransformEditor* AccordianBladeWidget::addTransformControls()
{
    // The pane's margins of 9 are dropped for the whole blade, not just for this row.
    contentPane->layout()->setContentsMargins({});
    return addRow<TransformEditor>();
}

PropertyWidget* AccordianBladeWidget::addPropertyWidget()
{
    return addRow<PropertyWidget>();
}

ColorValueWidget* AccordianBladeWidget::addColorPicker(const QString& label)
{
    return addRow<ColorValueWidget>(label);
}

TexturePickerWidget* AccordianBladeWidget::addTexturePicker(const QString& label)
{
    return addRow<TexturePickerWidget>(label);
}

FilePickerWidget* AccordianBladeWidget::addFilePicker(const QString& label)
{
    return addRow<FilePickerWidget>(label);
}

HFloatSliderWidget* AccordianBladeWidget::addFloatValueSlider(const QString& label, float min,
                                                              float max)
{
    auto* row = addRow<HFloatSliderWidget>(label);
    row->setRange(min, max);
    return row;
}

CheckBoxWidget* AccordianBladeWidget::addCheckBox(const QString& label)
{
    return addRow<CheckBoxWidget>(label);
}

ComboBoxWidget* AccordianBladeWidget::addComboBox(const QString& label)
{
    return addRow<ComboBoxWidget>(label);
}

TextInputWidget* AccordianBladeWidget::addTextInput(const QString& label)
{
    return addRow<TextInputWidget>(label);
}

LabelWidget* AccordianBladeWidget::addLabel(const QString& label, const QString& text)
{
    auto* row = addRow<LabelWidget>(label);
    row->setText(text);
    return row;
}
