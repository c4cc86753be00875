#pragma once

#include <QScrollArea>
#include <QVector>

class ItemGridWidget;
class QGridLayout;
struct ProjectTileData;

/// The desktop's scrolling grid of tiles: as many columns as fit, holding the tiles that match the
/// search, in the order of the list.
class DynamicGrid : public QScrollArea
{
    Q_OBJECT

public:
    struct TileSize
    {
        QSize tile;
        QSize icon;
    };

    /// "Small", "Normal", "Large" or "Huge"; any other name counts as "Normal".
    static TileSize getTileSize(const QString& sizeName);

    explicit DynamicGrid(QWidget* parent = nullptr);

    /// Makes the world's tile, at that place in the list, for the caller to connect.
    ItemGridWidget* addToGridView(const ProjectTileData& world, int index);
    /// Tiles are destroyed once control is back in the event loop, so their own signals may lead
    /// to these two.
    void clearTiles();
    void deleteTile(ItemGridWidget* tile);

    void scaleTiles(const QString& sizeName);
    /// Shows only the tiles whose name contains the text, in either case.
    void searchTiles(const QString& text);
    /// Places the tiles for a grid of that width.
    void updateGridColumns(int width);

    bool containsTiles() const { return !tileList.isEmpty(); }
    const QVector<ItemGridWidget*>& tiles() const { return tileList; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    void place(ItemGridWidget* tile);

    QGridLayout* gridLayout;
    QVector<ItemGridWidget*> tileList;
    TileSize sizes;
    QString searchText;
    int columns = 1;
};
