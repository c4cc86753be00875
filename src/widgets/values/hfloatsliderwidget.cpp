/*
 * Keeps one float and shows it in a slider and a spin box. An edit in either control sets the
 * value, updates the other control with its signals blocked, and then emits valueChanged(). The
 * blocking matters because both controls are coarser than the value: an echo from one would
 * overwrite it with a rounded number. The slider's press and release are passed on as the start
 * and end of a drag.
 */
#include "widgets/values/hfloatsliderwidget.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr int spinBoxWidth = 84;
constexpr Qt::MouseButtons jumpButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;

/// Makes a click anywhere on a slider's groove move the handle there.
class CustomStyle : public QProxyStyle
{
public:
    /// Styles are slow to make, so all sliders share one.
    static CustomStyle* shared()
    {
        // The application owns the style and deletes it; the QPointer then turns null, so a later
        // call makes a new one instead of returning a dangling pointer.
        static QPointer<CustomStyle> style;
        if (!style)
            style = new CustomStyle;
        return style;
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return int(jumpButtons);
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    // Passing the style's name makes a separate base style. Passing the application's style object
    // would hand its ownership to this proxy.
    CustomStyle() : QProxyStyle(QApplication::style()->objectName()) { setParent(qApp); }
};

class JumpingSlider : public QSlider
{
public:
    explicit JumpingSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
    {
        setStyle(CustomStyle::shared());
        // The right button drags too, and a menu would take the release that ends the drag.
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

protected:
    // QSlider jumps first and reports the press afterwards, which would leave the jump out of the
    // drag, and so out of its undo step.
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a press with no other button held starts a drag. setSliderDown() signals only a
        // change of state, so QSlider's own call afterwards doesn't report a second press.
        if (event->buttons() == event->button() && jumpButtons.testFlag(event->button()))
            setSliderDown(true);
        QSlider::mousePressEvent(event);
    }
};

} // namespace

HFloatSliderWidget::HFloatSliderWidget(QWidget* parent)
    : BaseWidget(Type::FloatSlider, "HFloatSliderWidget", parent)
{
    setLabel("TextLabel");
    auto* floater = createControl<QWidget>("floater");

    slider = new JumpingSlider(floater);
    slider->setObjectName("slider");
    slider->setRange(0, steps);
    slider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ignoreWheelUntilFocused(slider);

    spinBox = new QDoubleSpinBox(floater);
    spinBox->setObjectName("spinbox");
    spinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    spinBox->setFixedWidth(spinBoxWidth);
    ignoreWheelUntilFocused(spinBox);

    auto* line = new QHBoxLayout(floater);
    line->setContentsMargins({});
    line->setSpacing(7);
    line->addWidget(slider);
    line->addWidget(spinBox);

    // Writes to both controls, so it must come after they are made.
    setRange(0, 100);

    connect(spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HFloatSliderWidget::onValueSpinboxChanged);
    connect(slider, &QSlider::valueChanged, this, &HFloatSliderWidget::onValueSliderChanged);
    connect(slider, &QSlider::sliderPressed, this, [this] { emit valueChangeStart(value); });
    connect(slider, &QSlider::sliderReleased, this, [this] { emit valueChangeEnd(value); });
}

void HFloatSliderWidget::setRange(float min, float max)
{
    minValue = min;
    maxValue = max;
    // Unlike std::clamp, this is defined for crossed bounds too, and then gives max.
    value = std::min(std::max(value, min), max);

    // A new range can move the spin box's number, which would come back as if the user had typed
    // it.
    const QSignalBlocker quiet(spinBox);
    spinBox->setRange(min, max);
    showInSpinBox();
    showInSlider();
}

void HFloatSliderWidget::setValue(float newValue)
{
    if (newValue == value)
        return;
    value = newValue;
    showInSpinBox();
    showInSlider();
    emit valueChanged(value);
}

void HFloatSliderWidget::setDecimals(int count)
{
    // Fewer decimals round the spin box's number. Blocked, that leaves the value itself at full
    // precision.
    const QSignalBlocker quiet(spinBox);
    spinBox->setDecimals(count);
}

void HFloatSliderWidget::onValueSliderChanged(int position)
{
    // Position 250 of 1000 in a range from 0 to 16 gives 4.
    value = float(minValue + double(position) / steps * (double(maxValue) - minValue));
    showInSpinBox();
    emit valueChanged(value);
}

void HFloatSliderWidget::onValueSpinboxChanged(double typed)
{
    value = float(typed);
    showInSlider();
    emit valueChanged(value);
}

void HFloatSliderWidget::showInSlider()
{
    // Not finite for an empty range, or for a stored value that isn't.
    const float share = (value - minValue) / (maxValue - minValue);
    const QSignalBlocker quiet(slider);
    // The position is cut to a whole step: 3.33 in 0 to 100 gives 33, which read back would be
    // 3.3. Values beyond the range sit at the nearest end.
    slider->setValue(std::isfinite(share) ? int(std::clamp(share, 0.f, 1.f) * steps) : 0);
}

void HFloatSliderWidget::showInSpinBox()
{
    const QSignalBlocker quiet(spinBox);
    spinBox->setValue(value);
}
