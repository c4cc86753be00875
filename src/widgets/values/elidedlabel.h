#pragma once

#include <QLabel>

/// A one-line label that never widens its layout. A text that doesn't fit ends in an ellipsis, and
/// is shown whole as the tool tip.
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
