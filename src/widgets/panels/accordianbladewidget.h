#pragma once

#include <QWidget>

class CheckBoxWidget;
class ColorValueWidget;
class ComboBoxWidget;
class FilePickerWidget;
class HFloatSliderWidget;
class LabelWidget;
class PropertyWidget;
class QLabel;
class QPushButton;
class TextInputWidget;
class TexturePickerWidget;
class TransformEditor;

/// A collapsible panel: a title bar above a pane of rows. It starts collapsed. Its look comes from
/// the dock that holds it (styles/panels.qss).
class AccordianBladeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AccordianBladeWidget(QWidget* parent = nullptr);

    void setPanelTitle(const QString& text);
    QString getPanelTitle() const;
    void expand();
    bool isExpanded() const { return !contentPane->isHidden(); }
    /// The rows are deleted later, so a row's own signal may lead here.
    void clearPanel();

    // Each appends a row, which the blade owns.
    TransformEditor* addTransformControls();
    PropertyWidget* addPropertyWidget();
    ColorValueWidget* addColorPicker(const QString& label);
    TexturePickerWidget* addTexturePicker(const QString& label);
    FilePickerWidget* addFilePicker(const QString& label);
    HFloatSliderWidget* addFloatValueSlider(const QString& label, float min, float max);
    CheckBoxWidget* addCheckBox(const QString& label);
    ComboBoxWidget* addComboBox(const QString& label);
    TextInputWidget* addTextInput(const QString& label);
    LabelWidget* addLabel(const QString& label, const QString& text);

public slots:
    void onPanelToggled();

private:
    QWidget* createTitleBar();
    void collapse();
    template <typename Row>
    Row* addRow();
    template <typename Row>
    Row* addRow(const QString& label);

    QPushButton* toggle = nullptr;
    QLabel* title = nullptr;
    QWidget* contentPane;
};
