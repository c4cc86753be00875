/*
 * Lays out a label and one control side by side. The constructor makes the line with the label in
 * it, and addControl() later appends the control.
 */
#include "widgets/values/valuerow.h"

#include "widgets/values/elidedlabel.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

constexpr int rowWidth = 396;
constexpr int rowHeight = 28;
constexpr int labelShare = 2;
// Of a 396 pixel row, 6 are spacing; the other 390 split into 156 for the label and 234 for the
// control.
constexpr int controlShare = 3;

class WheelGuard : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* control, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(control)->hasFocus())
            return false;
        // Returning true keeps the event from the control, and ignoring it lets Qt offer it to the
        // parent.
        event->ignore();
        return true;
    }
};

} // namespace

ValueRow::ValueRow(const QString& objectName, QWidget* parent)
    : QWidget(parent), label(new ElidedLabel("label", this))
{
    setObjectName(objectName);
    setLabel("Placeholder Text");
    // A long name takes two lines rather than being cut, where the row is narrow.
    label->setWordWrap(true);
    setMinimumHeight(rowHeight);
    resize(rowWidth, rowHeight);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins({});
    line->setSpacing(6);
    line->addWidget(label, labelShare);
}

void ValueRow::setLabel(const QString& text)
{
    label->setText(text);
}

QString ValueRow::getLabel() const
{
    return label->text();
}

void ValueRow::addControl(QWidget* control)
{
    // Ignored takes the control's size hint out of the sum, so the stretch factors decide.
    control->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    static_cast<QHBoxLayout*>(layout())->addWidget(control, controlShare);
}

void ignoreWheelUntilFocused(QWidget* control)
{
    // StrongFocus leaves out focus by wheel, which would otherwise defeat the guard.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}
