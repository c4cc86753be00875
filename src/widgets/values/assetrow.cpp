#include "widgets/values/assetrow.h"

#include "widgets/assets/assetpickerwidget.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QListWidgetItem>
#include <QMimeData>

namespace {

/// The asset browser drags a path as text; a file manager's text is a URL.
QString draggedPath(const QDropEvent* event)
{
    const QUrl url = event->mimeData()->urls().value(0);
    return url.isLocalFile() ? url.toLocalFile() : event->mimeData()->text();
}

} // namespace

AssetRow::AssetRow(Type type, const QString& objectName, QWidget* parent)
    : BaseWidget(type, objectName, parent)
{
    setAcceptDrops(true);
}

void AssetRow::openPicker(AssetType assetType)
{
    auto* picker = new AssetPickerWidget(assetType, this);
    connect(picker, &AssetPickerWidget::itemDoubleClicked, this,
            [this](const QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
}

QString AssetRow::askForFile(const QString& title, const QString& nameFilter)
{
    return QFileDialog::getOpenFileName(this, title, QCoreApplication::applicationDirPath(),
                                        nameFilter);
}

void AssetRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText() && acceptsDropOf(draggedPath(event)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AssetRow::dropEvent(QDropEvent* event)
{
    choose(draggedPath(event));
    event->acceptProposedAction();
}
