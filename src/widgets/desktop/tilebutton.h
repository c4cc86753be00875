#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

/// One of a tile's buttons: an icon above a caption, which light up together under the mouse.
class TileButton : public QWidget
{
    Q_OBJECT

public:
    /// `icon` names a pair in ":/icons": "<icon>.svg" when lit, "<icon>_alpha.svg" at rest.
    TileButton(const QString& buttonName, const QString& icon, const QString& caption,
               const QString& toolTip);

    void setIconSize(QSize size);

signals:
    void clicked();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLit(bool lit);

    QString icon;
    QPushButton* button;
    QLabel* caption;
};
