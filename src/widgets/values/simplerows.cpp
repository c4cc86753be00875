/*
 * Each row here has createControl() make its control as a child and place it beside the label. The
 * setters and getters then pass straight through to that control, which holds the value, so the
 * rows keep no copy that could drift from it. The check box and combo box rows also forward their
 * control's change signal as their own.
 */
#include "widgets/values/simplerows.h"

#include "widgets/values/colorpickerwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

ColorValueWidget::ColorValueWidget(QWidget* parent)
    : BaseWidget(Type::Color, "ColorValueWidget", parent),
      picker(createControl<ColorPickerWidget>("widget"))
{}

void ColorValueWidget::setColorValue(const QColor& color)
{
    picker->setColor(color);
}

CheckBoxWidget::CheckBoxWidget(QWidget* parent)
    : BaseWidget(Type::CheckBox, "CheckBoxWidget", parent),
      checkBox(createControl<QCheckBox>("checkBox"))
{
    connect(checkBox, &QCheckBox::toggled, this, &CheckBoxWidget::valueChanged);
}

void CheckBoxWidget::setValue(bool checked)
{
    checkBox->setChecked(checked);
}

bool CheckBoxWidget::getValue() const
{
    return checkBox->isChecked();
}

ComboBoxWidget::ComboBoxWidget(QWidget* parent)
    : ValueRow("ComboBoxWidget", parent), comboBox(createControl<QComboBox>("comboBox"))
{
    ignoreWheelUntilFocused(comboBox);
    connect(comboBox, &QComboBox::currentTextChanged, this, &ComboBoxWidget::currentIndexChanged);
}

void ComboBoxWidget::addItem(const QString& text)
{
    // The first item added to an empty combo box becomes current, so listeners already connected
    // hear of it while the row is being filled.
    comboBox->addItem(text);
}

QString ComboBoxWidget::getCurrentItem() const
{
    return comboBox->currentText();
}

void ComboBoxWidget::setCurrentItem(const QString& text)
{
    // Case counts: with only "Linear" in the list, "linear" finds -1, which deselects.
    comboBox->setCurrentIndex(comboBox->findText(text));
}

TextInputWidget::TextInputWidget(QWidget* parent)
    : ValueRow("TextInputWidget", parent), input(createControl<QLineEdit>("text"))
{
    input->setFrame(false);
}

void TextInputWidget::setText(const QString& text)
{
    input->setText(text);
}

QString TextInputWidget::getText() const
{
    return input->text();
}

LabelWidget::LabelWidget(QWidget* parent)
    : ValueRow("LabelWidget", parent), display(createControl<QLabel>("display"))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lifts the 28 pixels that ValueRow asks for, so the layout's own height decides.
    setMinimumHeight(0);
    QFont bold;
    bold.setBold(true);
    display->setFont(bold);
}

void LabelWidget::setText(const QString& text)
{
    display->setText(text);
}
