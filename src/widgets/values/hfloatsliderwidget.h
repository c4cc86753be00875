#pragma once

#include "widgets/values/valuerow.h"

class QDoubleSpinBox;
class QSlider;

/// A number in a range, 0 to 100 at first, edited with a slider or a spin box.
class HFloatSliderWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit HFloatSliderWidget(QWidget* parent = nullptr);

    /// Moves the value into the range without reporting that.
    void setRange(float min, float max);
    /// A value outside the range is kept as it is, and shown as the nearest bound.
    void setValue(float newValue);
    float getValue() const { return value; }
    /// How many the spin box shows; two at first.
    void setDecimals(int count);

signals:
    /// Once for every change, also by setValue().
    void valueChanged(float value);
    /// The slider was grabbed. Comes before the first change of the drag.
    void valueChangeStart(float value);
    void valueChangeEnd(float value);

private slots:
    void onValueSliderChanged(int position);
    void onValueSpinboxChanged(double typed);

private:
    void showInSlider();
    void showInSpinBox();

    static constexpr int steps = 1000;

    QSlider* slider;
    QDoubleSpinBox* spinBox;
    float value = 0;
    float minValue = 0;
    float maxValue = 0;
};
