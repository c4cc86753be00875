#include "widgets/values/colorpickerwidget.h"

#include <QColorDialog>
#include <QPainter>

ColorPickerWidget::ColorPickerWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("ColorPickerWidget");
    setMinimumHeight(24);
    setCursor(Qt::PointingHandCursor);
}

void ColorPickerWidget::setColor(QColor col)
{
    if (store(col))
        emit onSetColor(col);
}

void ColorPickerWidget::colorChanged(QColor newColor)
{
    if (store(newColor))
        emit onColorChanged(newColor);
}

bool ColorPickerWidget::store(const QColor& newColor)
{
    if (newColor == color)
        return false;
    color = newColor;
    update();
    return true;
}

void ColorPickerWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), color);
}

// Accepting the press is what brings the release here.
void ColorPickerWidget::mousePressEvent(QMouseEvent*) {}

void ColorPickerWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (!dialog) {
        dialog = new QColorDialog(this);
        connect(dialog, &QColorDialog::currentColorChanged, this, &ColorPickerWidget::colorChanged);
        connect(dialog, &QColorDialog::colorSelected, this, &ColorPickerWidget::setColor);
    }
    {
        // The dialog rounds the colour to what it can show, which is no edit by the user.
        const QSignalBlocker quiet(dialog);
        dialog->setCurrentColor(color);
    }
    dialog->exec();
}
