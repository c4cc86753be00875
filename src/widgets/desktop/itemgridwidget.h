#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class TileButton;
struct ProjectTileData;

/// One world on the desktop: its thumbnail and name, buttons that show under the mouse, and a
/// context menu. A tile does nothing itself; its signals say what the user asked for.
class ItemGridWidget : public QWidget
{
    Q_OBJECT

public:
    ItemGridWidget(const ProjectTileData& world, QSize tileSize, QSize iconSize, QWidget* parent,
                   bool open);

    QString name() const { return worldName; }
    QString guid() const { return worldGuid; }
    /// The name that the rename dialog last delivered.
    QString newName() const { return requestedName; }
    /// Whether the tile is marked as the open world's.
    bool isOpen() const { return open; }

    void setTileSize(QSize tileSize, QSize iconSize);
    void updateLabel(const QString& name);
    void removeHighlight();

signals:
    void hovered();
    void left();
    void remove(ItemGridWidget* tile);
    void singleClicked(ItemGridWidget* tile);
    void doubleClicked(ItemGridWidget* tile);
    void openFromWidget(ItemGridWidget* tile, bool playMode);
    void exportFromWidget(ItemGridWidget* tile);
    void renameFromWidget(ItemGridWidget* tile);
    void closeFromWidget(ItemGridWidget* tile);
    void deleteFromWidget(ItemGridWidget* tile);

public slots:
    void showControls();
    void hideControls();
    void removeProject();
    void editProject();
    void projectContextMenu(const QPoint& position);
    void playProject();
    void openProject();
    void exportProject();
    void renameProject();
    /// The marker stays until the world has really closed: the user may still cancel.
    void closeProject();
    void deleteProject();
    void renameFromWidgetStr(const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void createControls();
    void setOpen(bool isOpen);
    bool isDenseScreen() const { return devicePixelRatioF() >= 2; }

    QString worldName;
    QString worldGuid;
    QString requestedName;
    QPixmap thumbnail;
    bool open = false;

    QLabel* image = nullptr;
    QLabel* nameLabel = nullptr;
    QWidget* controls = nullptr;
    TileButton* playButton = nullptr;
    TileButton* editButton = nullptr;
    TileButton* closeButton = nullptr;
};
