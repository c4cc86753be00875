/*
 * Shows the open world's folders and one folder's content, and passes imports, new folders and
 * deletions on to ProjectFiles. After each change on the disk, populateAssetTree reads the tree
 * and the view again instead of patching them, so pointers to items don't outlive it.
 * currentFolderPath is what the tree, the view and the folder actions share. Pictures of models
 * are drawn elsewhere and come back through onThumbnailResult; redrawnModels holds the paths whose
 * cached picture mustn't be shown until then. refresh has to run whenever a world opens or closes.
 */
#include "widgets/assets/assetwidget.h"
#include "ui_assetwidget.h"

#include "appsettings.h"
#include "core/filereading.h"
#include "core/files.h"
#include "core/png.h"
#include "core/projectdatabase.h"
#include "core/projectfiles.h"
#include "core/projectrecord.h"
#include "core/thumbnailcache.h"
#include "core/thumbnailgenerator.h"
#include "core/thumbnailscene.h"
#include "dialogs/failurereport.h"
#include "editorstate.h"
#include "stylesheet.h"
#include "widgets/filedrag.h"
#include "widgets/pictureicon.h"

#include <QDirIterator>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QtConcurrentMap>

namespace {

constexpr int FOLDER_ROLE = Qt::UserRole;
constexpr QSize ITEM_SIZE(128, 128);

/// All worlds share the cached pictures, which are stored under this in place of a world's id.
const QString SHARED_CACHE_GUID = "ZEDURI";

// Shared by all items: each QIcon renders its picture anew, and leaves it in Qt's pixmap cache.

const QIcon& folderIcon()
{
    static const QIcon icon(":/icons/ic_folder.svg");
    return icon;
}

const QIcon& fileIcon()
{
    static const QIcon icon(":/icons/ic_file.svg");
    return icon;
}

// The item's text is the last part of the path: folder "/w/Models" and text "car.obj" give
// "/w/Models/car.obj". Changing the text therefore changes the path.
QString pathOf(const QListWidgetItem& item)
{
    return item.data(FOLDER_ROLE).toString() + '/' + item.text();
}

QString pathOf(const QTreeWidgetItem& item)
{
    return item.data(0, FOLDER_ROLE).toString();
}

QTreeWidgetItem* createTreeItem(const QString& text, const QString& path)
{
    auto* item = new QTreeWidgetItem({text});
    item->setIcon(0, folderIcon());
    item->setData(0, FOLDER_ROLE, path);
    return item;
}

void warnOfFailedImport(QWidget* parent, const QFileInfo& source)
{
    QMessageBox box(QMessageBox::Warning, {}, {}, QMessageBox::Ok, parent);
    // File names may hold angle brackets, which Qt could otherwise take for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(source.isDir() ? "Could not create folder" : "Import failed");
    const QString text = source.isDir()
                             ? "Failed to create folder %1. Aborting import for this folder"
                             : "Failed to import file %1. Possible reasons are:\n"
                               "1. It already exists\n2. The file isn't valid";
    box.setText(text.arg(source.fileName()));
    box.exec();
}

// Runs on worker threads in cachedPictures, so it has to return a QImage: a QPixmap belongs to the
// GUI thread.
QImage decodePicture(const QByteArray& file)
{
    return ovra::readImageData(file, ThumbnailScene::pictureSize);
}

/// A model that was found unreadable when the world opened.
bool isUnreadable(const Asset& asset)
{
    // The cast gives null when the value holds no such pointer, so an asset without a loaded model
    // doesn't count as unreadable.
    const auto* model = asset.getValue().value<AssimpObject*>();
    return model && !model->failure.isEmpty();
}

// A drag begun by startDrag carries text but no URLs, so it yields an empty list here and the
// browser doesn't import its own files.
QStringList localPaths(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

AssetWidget::AssetWidget(ProjectDatabase* database, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::AssetWidget>()), database(database)
{
    setStyleSheet(loadStyleSheet(":/styles/assetbrowser.qss"));
    ui->setupUi(this);
    setAcceptDrops(true);
    // In a scroll area the viewport gets the mouse events, not the view, so the filter has to sit
    // there.
    ui->assetView->viewport()->installEventFilter(this);

    connect(ui->assetTree, &QTreeWidget::itemClicked, this, &AssetWidget::treeItemSelected);
    connect(ui->assetTree, &QTreeWidget::itemActivated, this, &AssetWidget::treeItemSelected);
    connect(ui->assetTree, &QWidget::customContextMenuRequested, this,
            &AssetWidget::sceneTreeCustomContextMenu);
    connect(ui->assetView, &QListWidget::itemDoubleClicked, this,
            &AssetWidget::assetViewDblClicked);
    connect(ui->assetView, &QWidget::customContextMenuRequested, this,
            &AssetWidget::sceneViewCustomContextMenu);
    connect(ui->searchBar, &QLineEdit::textChanged, this, &AssetWidget::searchAssets);
    connect(ui->importBtn, &QPushButton::clicked, this, &AssetWidget::importAssetB);
    // Queued, so that the slot runs from this widget's event loop, where items and pixmaps may be
    // touched.
    connect(&ThumbnailGenerator::getSingleton()->renderThread, &RenderThread::thumbnailComplete,
            this, &AssetWidget::onThumbnailResult, Qt::QueuedConnection);

    QAbstractItemDelegate* nameEditing = ui->assetView->itemDelegate();
    connect(nameEditing, &QAbstractItemDelegate::commitData, this,
            &AssetWidget::OnLstItemsCommitData);
    // Also after Escape, which leaves an item without a folder.
    connect(nameEditing, &QAbstractItemDelegate::closeEditor, this,
            [this] { QTimer::singleShot(0, this, &AssetWidget::populateAssetTree); });
}

AssetWidget::~AssetWidget()
{
    ThumbnailGenerator::getSingleton()->shutdown();
}

// The order matters: generateAssetThumbnails marks the models to be redrawn, and populateAssetTree
// then picks icons by those marks. With no world open, both paths become empty and the tree and
// view are just cleared.
void AssetWidget::refresh()
{
    projectFolder = EditorState::isSceneOpen ? currentProject->getFilePath() : QString();
    currentFolderPath = projectFolder;
    // Clearing the bar would otherwise start a listing through searchAssets before the tree is
    // rebuilt.
    const QSignalBlocker blocker(ui->searchBar);
    ui->searchBar->clear();

    generateAssetThumbnails();
    populateAssetTree();
}

// The tree and the view

void AssetWidget::populateAssetTree()
{
    ui->assetTree->clear();
    if (projectFolder.isEmpty())
        return ui->assetView->clear();

    QTreeWidgetItem* root = createTreeItem("Assets", projectFolder);
    updateTree(root, projectFolder);
    ui->assetTree->addTopLevelItem(root);
    ui->assetTree->sortItems(0, Qt::AscendingOrder);
    root->setExpanded(true);

    // The shown folder may have been deleted, so this climbs to the nearest one that still exists.
    // If "/w/A/B" was shown and A is gone, it passes "/w/A" and stops at "/w", the world's folder.
    while (currentFolderPath != projectFolder && !QFileInfo(currentFolderPath).isDir())
        currentFolderPath = QFileInfo(currentFolderPath).path();
    syncTreeAndView(currentFolderPath);
    // Keeps a running search on show; with an empty bar this lists the current folder instead.
    searchAssets(ui->searchBar->text());
}

// Builds the tree in one pass, which needs each folder to be listed before its subfolders. For
// "/w", the entry "/w/A" finds no item for "/w" and goes under the given parent, while "/w/A/B"
// finds A's item. Were B listed first, it would land directly under the parent.
void AssetWidget::updateTree(QTreeWidgetItem* parent, const QString& path)
{
    QHash<QString, QTreeWidgetItem*> items;
    for (const QFileInfo& entry : listFolderTree(path, FolderContent::Visible)) {
        if (!entry.isDir())
            continue;
        QTreeWidgetItem* item = createTreeItem(entry.fileName(), entry.filePath());
        items.value(entry.path(), parent)->addChild(item);
        items.insert(entry.filePath(), item);
    }
}

// Ends any search: the bar is emptied with its signals blocked, as its textChanged would list the
// folder a second time.
void AssetWidget::showFolder(const QString& path)
{
    currentFolderPath = path;
    const QSignalBlocker blocker(ui->searchBar);
    ui->searchBar->clear();
    updateAssetView(path);
}

// Setting the current item emits neither itemClicked nor itemActivated, so this doesn't come back
// through treeItemSelected. A path that isn't in the tree leaves the selection as it is.
void AssetWidget::syncTreeAndView(const QString& path)
{
    for (QTreeWidgetItemIterator item(ui->assetTree); *item; ++item) {
        if (pathOf(**item) == path) {
            ui->assetTree->setCurrentItem(*item);
            ui->assetTree->scrollToItem(*item);
            return (*item)->setExpanded(true);
        }
    }
}

void AssetWidget::updateAssetView(const QString& path)
{
    ui->assetView->clear();
    ui->assetView->scrollToTop();
    // QDir takes an empty path for the current directory.
    if (path.isEmpty())
        return;
    QStringList paths;
    // QDir::Name is zero, so these flags sort by name without regard to case, folders first.
    // Hidden entries are left out.
    for (const QFileInfo& entry : QDir(path).entryInfoList(
             QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::IgnoreCase))
        paths.append(entry.filePath());
    addItems(paths);
}

// The pictures are fetched and decoded as one batch before the first item is made, so that addItem
// finds them ready.
void AssetWidget::addItems(const QStringList& paths)
{
    const QHash<QString, QImage> pictures = cachedPictures(paths);
    for (const QString& path : paths)
        addItem(path, pictures);
}

// The view owns the returned item and deletes it at its next clear(). The path needn't exist on
// the disk, which createFolder relies on.
QListWidgetItem* AssetWidget::addItem(const QString& path,
                                      const QHash<QString, QImage>& cachedPictures)
{
    const QFileInfo entry(path);
    auto* item = new QListWidgetItem(iconFor(path, cachedPictures), entry.fileName());
    item->setData(FOLDER_ROLE, entry.path());
    item->setSizeHint(ITEM_SIZE);
    item->setTextAlignment(Qt::AlignCenter);
    // Without this flag, editItem in renameViewItem would open no editor.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    ui->assetView->addItem(item);
    return item;
}

void AssetWidget::searchAssets(const QString& text)
{
    if (text.isEmpty())
        return updateAssetView(currentFolderPath);

    ui->assetView->clear();
    QStringList paths;
    // Matches come from all folders of the world, which is why each item carries its own folder
    // and not the shown one. The comparison is case-sensitive.
    for (const AssetPtr& asset : qAsConst(AssetManager::getAssets())) {
        if (asset->fileName.contains(text))
            paths.append(asset->path);
    }
    addItems(paths);
}

void AssetWidget::treeItemSelected(QTreeWidgetItem* item)
{
    showFolder(pathOf(*item));
}

void AssetWidget::assetViewDblClicked(QListWidgetItem* item)
{
    // Copied out first, since showFolder clears the view and so deletes the item.
    const QString path = pathOf(*item);
    if (!QFileInfo(path).isDir())
        return;
    showFolder(path);
    syncTreeAndView(path);
}

// Thumbnails

bool AssetWidget::showsCachedPicture(const QString& path) const
{
    const QFileInfo entry(path);
    const AssetPtr asset = AssetManager::getAssetByPath(path);
    // Until its new picture comes, a model shows none rather than an old one.
    return classifyAsset(entry) == AssetType::Model && !(asset && isUnreadable(*asset))
           && !(asset && asset->hasThumbnail())
           && !redrawnModels.contains(entry.absoluteFilePath());
}

// shown and files grow together, and blockingMapped keeps the order of its input, so pictures[i]
// belongs to shown[i]. The database is read on the calling thread; just the decoding is spread
// over others.
QHash<QString, QImage> AssetWidget::cachedPictures(const QStringList& paths) const
{
    QStringList shown;
    QVector<QByteArray> files;
    for (const QString& path : paths) {
        if (showsCachedPicture(path)) {
            shown.append(path);
            // The cache goes by file name, not by path, so models of one name in different folders
            // get the same picture.
            files.append(database->fetchCachedThumbnail(QFileInfo(path).fileName()));
        }
    }
    // Each takes a few milliseconds to decode, which a world of many models would feel.
    const QVector<QImage> pictures = QtConcurrent::blockingMapped(files, decodePicture);
    QHash<QString, QImage> byPath;
    for (int i = 0; i < shown.size(); ++i)
        byPath.insert(shown[i], pictures[i]);
    return byPath;
}

// A null picture stands for "none to show" and ends in the file icon. That covers other types of
// file as well as models that still wait for their picture.
QIcon AssetWidget::iconFor(const QString& path, const QHash<QString, QImage>& cachedPictures) const
{
    const QFileInfo entry(path);
    QPixmap picture;
    switch (classifyAsset(entry)) {
    case AssetType::Folder:
        return folderIcon();
    case AssetType::Image:
        picture = QPixmap::fromImage(*ThumbnailCache::createThumbnail(path, 256, 256)->thumb);
        break;
    case AssetType::Model:
        // The first case that fits wins: an unreadable model gets the file icon, then comes the
        // asset's own picture, then the cached one. The cache is asked directly when the path
        // isn't in the map, as happens when addItem is called without one.
        if (const AssetPtr asset = AssetManager::getAssetByPath(path);
            asset && isUnreadable(*asset))
            return fileIcon();
        else if (asset && asset->hasThumbnail())
            picture = asset->getThumbnail();
        else if (showsCachedPicture(path))
            picture = QPixmap::fromImage(
                cachedPictures.contains(path)
                    ? cachedPictures.value(path)
                    : decodePicture(database->fetchCachedThumbnail(entry.fileName())));
        break;
    default:
        break;
    }
    return picture.isNull() ? fileIcon() : pictureIcon(picture);
}

void AssetWidget::generateAssetThumbnails()
{
    ThumbnailGenerator* generator = ThumbnailGenerator::getSingleton();
    // What is still queued may belong to the world that was open before.
    generator->renderThread.dropRequests();
    QHash<QString, int> modelsByName;
    // Adds 1 for a model and 0 for anything else: two files "car.obj" in different folders give 2,
    // and so both are redrawn.
    for (const AssetPtr& asset : qAsConst(AssetManager::getAssets()))
        modelsByName[asset->fileName] += asset->type == AssetType::Model;

    for (const AssetPtr& asset : qAsConst(AssetManager::getAssets())) {
        if (asset->type != AssetType::Model)
            continue;
        // Models of one name share the cached picture, which can be right for one of them only.
        const bool shared = modelsByName.value(asset->fileName) > 1;
        if (shared)
            redrawnModels.insert(asset->path);
        // The path is passed as the id too, and comes back as result.id, by which
        // onThumbnailResult finds the asset.
        if (shared || !database->hasCachedThumbnail(asset->fileName))
            generator->requestThumbnail(ThumbnailRequestType::Model, asset->path, asset->path);
    }
}

void AssetWidget::onThumbnailResult(const ThumbnailResult& result)
{
    // The file may have been deleted, or its world closed, in the meantime.
    const AssetPtr asset = AssetManager::getAssetByPath(result.id);
    // Removed before the early return: a mark left behind for a vanished file would make
    // filesArrived skip that path if it came back.
    const bool redrawn = redrawnModels.remove(result.id);
    if (!asset)
        return;

    // A model that can't be read keeps the file's icon, and the user hears of it where they
    // brought it in.
    const bool drawn = !result.thumbnail.isNull();
    asset->setThumbnail(drawn ? QPixmap::fromImage(result.thumbnail) : QPixmap());
    // A picture already in the cache is replaced only by a model marked for redrawing, and a
    // failed drawing leaves the cache untouched. Of several models with one name, the last to be
    // drawn stays in it.
    if (drawn && (redrawn || !database->hasCachedThumbnail(asset->fileName)))
        database->insertThumbnailGlobal(SHARED_CACHE_GUID, asset->fileName,
                                        toPng(result.thumbnail));
    // Search results can hold several items of one name, so the path decides which of them gets
    // the icon.
    for (QListWidgetItem* item : ui->assetView->findItems(asset->fileName, Qt::MatchExactly)) {
        if (pathOf(*item) == asset->path)
            item->setIcon(drawn ? pictureIcon(asset->getThumbnail()) : fileIcon());
    }
}

// Requests go out and marks are set before populateAssetTree, so that the new items already pass
// over outdated cached pictures.
void AssetWidget::filesArrived(const QList<AssetPtr>& files)
{
    const bool imagesCame = std::any_of(files.cbegin(), files.cend(), [](const AssetPtr& file) {
        return file->type == AssetType::Image;
    });
    for (const AssetPtr& asset : imagesCame ? AssetManager::getAssets() : files) {
        // A marked model has a request under way, so it isn't requested twice.
        if (asset->type == AssetType::Model && !redrawnModels.contains(asset->path)) {
            redrawnModels.insert(asset->path);
            ThumbnailGenerator::getSingleton()->requestThumbnail(ThumbnailRequestType::Model,
                                                                 asset->path, asset->path);
        }
    }
    populateAssetTree();
}

// Menus

void AssetWidget::addFolderActions(QMenu& menu)
{
    menu.addMenu("Create")->addAction("New Folder", this, &AssetWidget::createFolder);
    menu.addAction("Import Asset", this, &AssetWidget::importAssetB);
}

void AssetWidget::sceneTreeCustomContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = ui->assetTree->itemAt(pos);
    if (!item)
        return;
    // The folder actions and deleteTreeFolder work on currentFolderPath, so the clicked folder has
    // to become the current one before the menu opens.
    ui->assetTree->setCurrentItem(item);
    treeItemSelected(item);

    QMenu menu(this);
    addFolderActions(menu);
    // Only the root has no parent item, so the world's own folder is never offered for deletion.
    if (item->parent())
        menu.addAction("Delete", this, &AssetWidget::deleteTreeFolder);
    menu.exec(ui->assetTree->viewport()->mapToGlobal(pos));
}

void AssetWidget::sceneViewCustomContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    if (QListWidgetItem* item = ui->assetView->itemAt(pos)) {
        // deleteViewFolder acts on the current item, which needn't be the one under the mouse
        // until this is set.
        ui->assetView->setCurrentItem(item);
        menu.addAction("Delete", this, &AssetWidget::deleteViewFolder);
    } else {
        addFolderActions(menu);
    }
    menu.exec(ui->assetView->viewport()->mapToGlobal(pos));
}

// Creating and deleting

void AssetWidget::createFolder()
{
    if (currentFolderPath.isEmpty())
        return;
    // Leaves a search, whose results may lie elsewhere, so that the new item appears among the
    // folder's own content.
    showFolder(currentFolderPath);
    // Just a placeholder: nothing is on the disk until the name is committed. After Escape, the
    // reload that follows closeEditor removes it.
    QListWidgetItem* item = addItem(currentFolderPath + "/New Folder");
    item->setIcon(QIcon(":/icons/folder-symbol.svg"));
    ui->assetView->setCurrentItem(item);
    renameViewItem();
}

void AssetWidget::renameViewItem()
{
    if (QListWidgetItem* item = ui->assetView->currentItem())
        ui->assetView->editItem(item);
}

void AssetWidget::OnLstItemsCommitData(QWidget* editor)
{
    // Read right away, because the editor is gone by the time the timer fires. The parent folder
    // is captured by value for the same reason: the user may have moved on.
    const QString name = editor->property("text").toString();
    // Once the editor has closed: a message box would take its focus, and so commit it again.
    QTimer::singleShot(0, this, [this, name, parent = currentFolderPath] {
        const Result<QString> folder = ProjectFiles(projectFolder).createFolder(parent, name);
        // Comes before the failure report, so the placeholder is already replaced by the disk's
        // real content while the message is open.
        populateAssetTree();
        if (!folder)
            reportFailure(this, "Could not create folder", folder.failure());
    });
}

void AssetWidget::deleteTreeFolder()
{
    deleteEntry(currentFolderPath);
}

void AssetWidget::deleteViewFolder()
{
    if (const QListWidgetItem* item = ui->assetView->currentItem())
        deleteEntry(pathOf(*item));
}

void AssetWidget::deleteEntry(const QString& path)
{
    const ProjectFiles files(projectFolder);
    // Checked before the user is asked, so that nobody confirms a deletion that is then refused.
    if (const Status removable = files.checkRemovable(path); !removable) {
        reportFailure(this, "Delete Failed", removable.failure());
        return;
    }
    if (!confirmDeletion(path))
        return;
    const Status removed = files.remove(path);
    // From here on path mustn't be used: deleteTreeFolder passes currentFolderPath itself by
    // reference, and populateAssetTree changes it when that folder is gone.
    populateAssetTree();
    if (!removed)
        reportFailure(this, "Delete Failed", removed.failure());
}

bool AssetWidget::confirmDeletion(const QString& path)
{
    const QFileInfo entry(path);
    QString question = QString("Delete \"%1\" from the disk?").arg(entry.fileName());
    if (entry.isDir() && !entry.isSymLink()) {
        // Links are removed as links, so what they lead to isn't counted.
        int files = 0;
        QDirIterator content(path,
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (content.hasNext()) {
            content.next();
            // Counts what isn't a real folder: two files, a subfolder and a link to a folder make
            // 3. The iterator doesn't follow links, so their targets add nothing.
            files += !content.fileInfo().isDir() || content.fileInfo().isSymLink();
        }
        question = QString("Delete the folder \"%1\" from the disk, with the %2 %3 in it?")
                       .arg(entry.fileName())
                       .arg(files)
                       .arg(files == 1 ? "file" : "files");
    }
    // Cancel is the default button, so pressing Enter out of habit deletes nothing.
    return QMessageBox::question(this, "Delete", question, QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
           == QMessageBox::Yes;
}

// Importing

void AssetWidget::importAssetB()
{
    // An empty list is what makes importAsset open the file dialog.
    importAsset({});
}

void AssetWidget::importAsset(QStringList paths)
{
    if (paths.isEmpty()) {
        AppSettings& settings = *AppSettings::instance();
        paths = QFileDialog::getOpenFileNames(this, "Import Asset",
                                              settings.dialogFolder("import_asset", projectFolder));
        // value(0) gives an empty string when the dialog was cancelled, where an index would be
        // out of range.
        settings.rememberDialogFolder("import_asset", paths.value(0));
    }
    // Reached with no paths after a cancelled dialog, and with no folder while no world is open.
    if (paths.isEmpty() || currentFolderPath.isEmpty())
        return;

    createDirectoryStructure(paths, currentFolderPath);
}

// import fills unreadable and absent as it goes and calls warn for single entries. Its files are
// passed to filesArrived before the two summaries, so the view is up to date when those message
// boxes open.
void AssetWidget::createDirectoryStructure(const QStringList& paths, const QString& destination)
{
    const auto warn = [this](const QFileInfo& source) { warnOfFailedImport(this, source); };
    QList<Failure> unreadable;
    ProjectFiles::Absent absent;
    filesArrived(
        ProjectFiles(projectFolder).import(paths, destination, warn, &unreadable, &absent));

    QStringList reasons;
    for (const Failure& failure : qAsConst(unreadable))
        reasons.append(failure.message);
    if (!reasons.isEmpty())
        reportFailure(this, "Some models could not be read", {reasons.join("\n\n")},
                      "They were copied into the world, but can't be shown in it.");
    if (!absent.isEmpty())
        reportFailure(this, absent.title(), absent.failure(),
                      "Everything else was copied into the world.");
}

// Drag and drop

bool AssetWidget::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Only noted, not consumed: the view still needs the press to select the item.
        dragStartPosition = mouse->pos();
        return false;
    }

    // Looks where the button went down, because the mouse may have left the item by the time it
    // has moved far enough.
    const QListWidgetItem* item = ui->assetView->itemAt(dragStartPosition);
    // With a start distance of 10, a move from (10, 10) to (16, 15) counts 6 + 5 = 11 and starts a
    // drag; one to (14, 15) counts 9 and doesn't.
    if (!item || !(mouse->buttons() & Qt::LeftButton)
        || (mouse->pos() - dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return false;
    startDrag(*item);
    // Consumed, so that the view doesn't also handle the move that started the drag.
    return true;
}

// The target gets the full path as plain text. QDrag takes over the data, and exec returns only
// once the drag has ended.
void AssetWidget::startDrag(const QListWidgetItem& item)
{
    auto* data = new QMimeData;
    data->setText(pathOf(item));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void AssetWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Unless the enter event is accepted, Qt sends no drop event for this drag.
    if (!localPaths(event->mimeData()).isEmpty())
        acceptDraggedFile(*event);
}

void AssetWidget::dropEvent(QDropEvent* event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    acceptDraggedFile(*event);
    importAsset(paths);
}
