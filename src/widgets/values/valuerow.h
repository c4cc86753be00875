#pragma once

#include <QWidget>

class QLabel;

/// One line of a property panel: a label and a control that share the width 2 : 3, whatever they
/// hold, so that all rows line up. Rows only report edits; they know nothing of what is edited.
class ValueRow : public QWidget
{
    Q_OBJECT

public:
    void setLabel(const QString& text);
    QString getLabel() const;

protected:
    ValueRow(const QString& objectName, QWidget* parent);

    /// Makes the row's control. Every subclass calls it once.
    template <typename Control>
    Control* createControl(const QString& objectName)
    {
        auto* control = new Control(this);
        control->setObjectName(objectName);
        addControl(control);
        return control;
    }
    void addControl(QWidget* control);

private:
    QLabel* label;
};

/// A row that can show an engine property.
class BaseWidget : public ValueRow
{
    Q_OBJECT

public:
    enum class Type { FloatSlider = 1, CheckBox, Color, Texture, File };

    const Type type;
    /// The id of the property shown, if any.
    int index = 0;

protected:
    BaseWidget(Type type, const QString& objectName, QWidget* parent)
        : ValueRow(objectName, parent), type(type)
    {}
};

/// Lets the wheel scroll the panel past the control, instead of changing its value, until the
/// user has clicked into it.
void ignoreWheelUntilFocused(QWidget* control);
