#pragma once

#include <QLabel>

/// A label that never widens its layout. A text that doesn't fit ends in an ellipsis, and is shown
/// whole as the tool tip. With word wrap on, a text goes on at its word breaks first, and the label
/// asks for the height that they need.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& objectName, QWidget* parent = nullptr);

    bool isElided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
