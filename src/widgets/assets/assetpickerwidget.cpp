/*
 * Lists the assets of one type and hands the double-clicked one to whoever listens. Every listing
 * goes through populateWidget, which only appends, so searchAssets clears the list before it calls
 * it. The constructor sets the view up, fills it and shows the dialog, so a caller only creates it
 * and connects to its signal. It must be created with new, because closing it deletes it.
 */
#include "widgets/assets/assetpickerwidget.h"
#include "ui_assetpickerwidget.h"

#include "core/assetmanager.h"
#include "core/thumbnailcache.h"
#include "stylesheet.h"
#include "widgets/pictureicon.h"

namespace {

QIcon iconOf(const Asset& asset)
{
    switch (classifyFileName(asset.fileName)) {
    case AssetType::Image:
        return pictureIcon(
            QPixmap::fromImage(*ThumbnailCache::createThumbnail(asset.path, 128, 128)->thumb));
    case AssetType::Model:
        return QIcon(":/icons/user-account-box.svg");
    default:
        return QIcon(":/icons/google-drive-file.svg");
    }
}

} // namespace

AssetPickerWidget::AssetPickerWidget(AssetType assetType, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AssetPickerWidget>()), assetType(assetType)
{
    setStyleSheet(loadStyleSheet(":/styles/assetpicker.qss"));
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    connect(ui->assetView, &QListWidget::itemDoubleClicked, this,
            &AssetPickerWidget::assetViewDblClicked);
    connect(ui->scanBtn, &QPushButton::pressed, this, &AssetPickerWidget::refreshList);
    connect(ui->viewButton, &QPushButton::toggled, this, &AssetPickerWidget::changeView);
    connect(ui->searchBar, &QLineEdit::textChanged, this, &AssetPickerWidget::searchAssets);

    changeView(false);
    populateWidget({});
    show();
}

AssetPickerWidget::~AssetPickerWidget() = default;

void AssetPickerWidget::populateWidget(const QString& filter)
{
    for (const AssetPtr& asset : AssetManager::getAssets()) {
        // An empty filter is contained in every name, so it lets all assets of the type through.
        if (asset->type != assetType || !asset->fileName.contains(filter))
            continue;
        auto* item = new QListWidgetItem(iconOf(*asset), asset->fileName);
        item->setData(Qt::UserRole, asset->path);
        ui->assetView->addItem(item);
    }
}

void AssetPickerWidget::assetViewDblClicked(QListWidgetItem* item)
{
    // Emitted before close(), which leads to the deletion of the dialog and its items, so a
    // directly connected slot can still read the item.
    emit itemDoubleClicked(item);
    close();
}

void AssetPickerWidget::refreshList()
{
    searchAssets({});
}

void AssetPickerWidget::searchAssets(const QString& text)
{
    ui->assetView->clear();
    populateWidget(text);
}

void AssetPickerWidget::changeView(bool asGrid)
{
    // The view mode goes first, because QListView resets movement, resizing and spacing to the
    // mode's defaults unless they were set explicitly.
    QListWidget* view = ui->assetView;
    view->setViewMode(asGrid ? QListView::IconMode : QListView::ListMode);
    view->setIconSize(asGrid ? QSize(88, 88) : QSize(32, 32));
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setSpacing(4);
    for (int row = 0; row < view->count(); ++row)
        view->item(row)->setSizeHint(asGrid ? QSize(128, 128) : QSize(32, 32));
}
