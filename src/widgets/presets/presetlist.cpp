/*
 * Collects named entries at once but puts off reading their pictures until the list is visible.
 * Entries, their index data and iconPaths grow together, so the same number finds an item and its
 * path.
 */
#include "widgets/presets/presetlist.h"

#include "core/filereading.h"
#include "widgets/pictureicon.h"

#include <QHBoxLayout>
#include <QListWidget>

namespace {

/// Four of them fit side by side in the dock, beside its scroll bar.
constexpr int cellWidth = 90;
// Added to the icon's height: icons of 88 get cells of 90 by 114, and icons of 64 cells of 90 by
// 90.
constexpr int captionHeight = 26;

// Keeps the proportions: a picture of 400 by 200 in a box of 176 by 176 becomes 176 by 88. A null
// picture skips the scaling and gives an icon without an image.
QIcon readIcon(const QString& path, const QSize& box)
{
    const QSize fitting = ovra::imageSize(path).scaled(box, Qt::KeepAspectRatio);
    const QImage picture = ovra::readImage(path, std::max(box.width(), box.height()), fitting);
    return pictureIcon(QPixmap::fromImage(
        picture.isNull()
            ? picture
            : picture.scaled(fitting, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

} // namespace

PresetList::PresetList(const QString& objectName, const QString& listName, int iconSize,
                       QWidget* parent)
    : QWidget(parent), list(new QListWidget(this))
{
    setObjectName(objectName);
    setStyleSheet("QListWidget { padding: 4px; background: #303030; border: 0; }");

    list->setObjectName(listName);
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setVerticalScrollMode(QListView::ScrollPerPixel);
    list->setIconSize({iconSize, iconSize});
    list->setGridSize({cellWidth, iconSize + captionHeight});

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins({});
    line->addWidget(list);
}

void PresetList::addEntry(const QString& text, const QString& iconPath)
{
    auto* item = new QListWidgetItem(text, list);
    // Taken before the path is appended, so the first entry gets 0.
    item->setData(Qt::UserRole, iconPaths.size());
    item->setSizeHint(list->gridSize()); // It is laid out before it has its picture.
    iconPaths.append(iconPath);
    if (isVisible())
        loadIcons();
}

void PresetList::clearChoice()
{
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

void PresetList::showEvent(QShowEvent*)
{
    loadIcons();
}

// Goes on from where the last call stopped, so showing the tab again reads nothing twice. The
// items must stay in the order they were added.
void PresetList::loadIcons()
{
    // Twice the size, for dense screens.
    for (; iconsLoaded < iconPaths.size(); ++iconsLoaded)
        list->item(iconsLoaded)->setIcon(readIcon(iconPaths[iconsLoaded], list->iconSize() * 2));
}
