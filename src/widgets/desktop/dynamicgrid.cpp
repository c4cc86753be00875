/*
 * Lays the worlds' tiles out in as many columns as the width holds, and hides those that don't
 * match the search. tileList keeps the order and includes hidden tiles, while the layout holds
 * just the matching ones. Changes to the size, search or number of tiles therefore end in
 * updateGridColumns, which empties the layout and places the tiles anew.
 */
#include "widgets/desktop/dynamicgrid.h"

#include "appsettings.h"
#include "core/projectdatabase.h"
#include "core/projectrecord.h"
#include "editorstate.h"
#include "widgets/desktop/itemgridwidget.h"

#include <QGridLayout>
#include <QScrollBar>

namespace {

constexpr int SPACING = 12;

// Hidden at once, as deleteLater waits for the event loop. That wait also lets a tile finish its
// own signal if it caused the deletion.
void discard(ItemGridWidget* tile)
{
    tile->hide();
    tile->deleteLater();
}

} // namespace

DynamicGrid::TileSize DynamicGrid::getTileSize(const QString& sizeName)
{
    // 40, 80, 100 and 60 per cent of a stored thumbnail.
    if (sizeName == "Small")
        return {{184, 86}, {22, 22}};
    if (sizeName == "Large")
        return {{368, 172}, {32, 32}};
    if (sizeName == "Huge")
        return {{460, 215}, {36, 36}};
    // Any other name gets this size, as does a setting that was never stored.
    return {{276, 129}, {28, 28}};
}

DynamicGrid::DynamicGrid(QWidget* parent)
    : QScrollArea(parent), gridLayout(new QGridLayout),
      sizes(getTileSize(AppSettings::instance()->settings->value("tileSize").toString()))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);

    gridLayout->setSpacing(SPACING);
    gridLayout->setAlignment(Qt::AlignHCenter);

    auto* gridWidget = new QWidget;
    gridWidget->setObjectName("gridWidget");
    auto* column = new QVBoxLayout(gridWidget);
    column->setContentsMargins(0, 2 * SPACING, 0, 0);
    column->addLayout(gridLayout);
    column->addStretch(1);
    setWidget(gridWidget);
}

ItemGridWidget* DynamicGrid::addToGridView(const ProjectTileData& world, int index)
{
    const bool open = EditorState::isSceneOpen && world.guid == currentProject->getProjectGuid();
    auto* tile = new ItemGridWidget(world, sizes.tile, sizes.icon, widget(), open);

    // An index out of range is brought to the nearest end: with 5 tiles, 9 becomes 5 and appends.
    tileList.insert(qBound(0, index, tileList.size()), tile);
    // place always takes the next free cell, so only a last tile can be added alone; one in the
    // middle moves all that follow.
    if (tile == tileList.last())
        place(tile);
    else
        updateGridColumns(width());
    return tile;
}

void DynamicGrid::clearTiles()
{
    for (ItemGridWidget* tile : std::exchange(tileList, {}))
        discard(tile);
    updateGridColumns(width());
}

void DynamicGrid::deleteTile(ItemGridWidget* tile)
{
    if (!tileList.removeOne(tile))
        return;
    discard(tile);
    updateGridColumns(width());
}

void DynamicGrid::scaleTiles(const QString& sizeName)
{
    sizes = getTileSize(sizeName);
    for (ItemGridWidget* tile : qAsConst(tileList))
        tile->setTileSize(sizes.tile, sizes.icon);
    updateGridColumns(width());
}

void DynamicGrid::searchTiles(const QString& text)
{
    searchText = text;
    updateGridColumns(width());
}

void DynamicGrid::updateGridColumns(int width)
{
    columns = columnsFor(width);
    // Deletes the layout's items, not the tiles, which belong to their parent widget.
    while (gridLayout->count() > 0)
        delete gridLayout->takeAt(gridLayout->count() - 1);
    for (ItemGridWidget* tile : qAsConst(tileList))
        place(tile);
}

void DynamicGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (columnsFor(width()) != columns)
        updateGridColumns(width());
}

int DynamicGrid::columnsFor(int width) const
{
    // The scroll bar's room is always set aside, or its coming and going would change the columns.
    const int room = width - verticalScrollBar()->sizeHint().width();
    // The last column needs no spacing after it, so one is added to the room. With tiles of 276, a
    // room of 852 gives 864 / 288 = 3 columns, and 851 gives 2. The minimum of 1 also keeps place
    // from dividing by zero.
    return qMax(1, (room + SPACING) / (sizes.tile.width() + SPACING));
}

void DynamicGrid::place(ItemGridWidget* tile)
{
    const bool matches = tile->name().contains(searchText, Qt::CaseInsensitive);
    if (matches) {
        // Only matching tiles are counted, so hidden ones leave no gaps. With 3 columns, the fifth
        // match has cell 4 and goes to row 1, column 1.
        const int cell = gridLayout->count();
        gridLayout->addWidget(tile, cell / columns, cell % columns);
    }
    tile->setVisible(matches);
}
