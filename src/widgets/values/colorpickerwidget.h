#pragma once

#include <QColor>
#include <QWidget>

class QColorDialog;

/// A swatch that shows a colour and opens a colour dialog when clicked. It follows the dialog
/// while the user browses, and keeps the last colour browsed however the dialog is closed.
class ColorPickerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPickerWidget(QWidget* parent = nullptr);

    QColor getColor() const { return color; }
    QSize sizeHint() const override { return {256, 24}; }

public slots:
    void setColor(QColor col);
    void colorChanged(QColor newColor);

signals:
    /// setColor() brought a different colour.
    void onSetColor(QColor col);
    /// The user browsed to a different colour.
    void onColorChanged(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool store(const QColor& newColor);

    QColor color = Qt::white;
    QColorDialog* dialog = nullptr; ///< Made on the first click: it is slow to build.
};
