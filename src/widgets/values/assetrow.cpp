/*
 * Gives file rows one way to take a file: a double click in the picker and a drop both end in
 * choose(), which the derived row implements. Drags are filtered on entry with acceptsDropOf().
 */
#include "widgets/values/assetrow.h"

#include "widgets/assets/assetpickerwidget.h"
#include "widgets/filedrag.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QListWidgetItem>

AssetRow::AssetRow(Type type, const QString& objectName, QWidget* parent)
    : BaseWidget(type, objectName, parent)
{
    setAcceptDrops(true);
}

void AssetRow::openPicker(AssetType assetType)
{
    auto* picker = new AssetPickerWidget(assetType, this);
    connect(picker, &AssetPickerWidget::itemDoubleClicked, this, &AssetRow::pickFile);
}

void AssetRow::pickFile(const QListWidgetItem* item)
{
    choose(item->data(Qt::UserRole).toString());
}

QString AssetRow::askForFile(const QString& title, const QString& nameFilter)
{
    return QFileDialog::getOpenFileName(this, title, QCoreApplication::applicationDirPath(),
                                        nameFilter);
}

void AssetRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText() && acceptsDropOf(draggedPath(*event)))
        acceptDraggedFile(*event);
    else
        event->ignore();
}

void AssetRow::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt sends moves only after the entry was accepted, so the path needs no second test.
    acceptDraggedFile(*event);
}

void AssetRow::dropEvent(QDropEvent* event)
{
    // choose() comes first because it can still refuse the file, and the drop must then be
    // ignored.
    if (choose(draggedPath(*event)))
        acceptDraggedFile(*event);
    else
        event->ignore();
}
