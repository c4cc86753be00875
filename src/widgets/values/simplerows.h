#pragma once

// The rows that wrap one ready-made control.

#include "widgets/values/valuerow.h"

class ColorPickerWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;

/// A colour. Edits are reported by its swatch.
class ColorValueWidget : public BaseWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)

public:
    explicit ColorValueWidget(QWidget* parent = nullptr);

    void setColorValue(const QColor& color);
    ColorPickerWidget* getPicker() const { return picker; }

signals:
    // The row itself never emits these: connect to its swatch.
    void colorChanged(QColor color);
    void setColor(QColor color);

private:
    ColorPickerWidget* picker;
    QString title;
};

class CheckBoxWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit CheckBoxWidget(QWidget* parent = nullptr);

    void setValue(bool checked);
    bool getValue() const;

signals:
    /// Also after a setValue() that changes the state.
    void valueChanged(bool val);

private:
    QCheckBox* checkBox;
};

/// A choice among texts.
class ComboBoxWidget : public ValueRow
{
    Q_OBJECT

public:
    explicit ComboBoxWidget(QWidget* parent = nullptr);

    void addItem(const QString& text);
    QString getCurrentItem() const;
    /// Without an item of exactly that text, none is current.
    void setCurrentItem(const QString& text);

signals:
    /// Carries the current item's text, or an empty one when none is current.
    void currentIndexChanged(QString text);
    /// The row itself never emits it.
    void currentTextChanged(QString text);

private:
    QComboBox* comboBox;
};

class TextInputWidget : public ValueRow
{
    Q_OBJECT

public:
    explicit TextInputWidget(QWidget* parent = nullptr);

    void setText(const QString& text);
    void clearText() { setText({}); }
    QString getText() const;

private:
    QLineEdit* input;
};

/// A bold text that can't be edited.
class LabelWidget : public ValueRow
{
    Q_OBJECT

public:
    explicit LabelWidget(QWidget* parent = nullptr);

    void setText(const QString& text);
    void clearText() { setText({}); }

private:
    QLabel* display;
};
