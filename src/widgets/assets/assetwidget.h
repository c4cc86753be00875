#pragma once

#include "core/assetmanager.h"

#include <QSet>
#include <QWidget>

#include <memory>

class ProjectDatabase;
class QListWidgetItem;
class QMenu;
class QTreeWidgetItem;
struct ThumbnailResult;

namespace Ui {
class AssetWidget;
}

/// The Asset Browser: the open world's folders as a tree, and one folder's content as icons. Files
/// are imported, deleted and searched here, and dragged from here onto the viewport.
///
/// An item of the tree holds its folder's path under Qt::UserRole, and an item of the view the path
/// of the folder that it lies in.
class AssetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AssetWidget(ProjectDatabase* database, QWidget* parent = nullptr);
    ~AssetWidget() override;

    /// Shows the open world's folder and has its missing thumbnails made. Empty without a world.
    void refresh();
    /// Shows files that came into the world, and draws new pictures of the models that they
    /// may change: the new ones and, with new images, all of the world's.
    void filesArrived(const QList<AssetPtr>& files);

public slots:
    /// Lists the assets, anywhere in the world, whose names hold the text.
    void searchAssets(const QString& text);
    /// Lets the user type the name of a new folder.
    void createFolder();
    void renameViewItem();
    void deleteTreeFolder();
    void deleteViewFolder();
    /// Asks for files to import.
    void importAssetB();
    /// Copies files and folders into the folder that is shown. Given none, it asks.
    void importAsset(QStringList paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void treeItemSelected(QTreeWidgetItem* item);
    void assetViewDblClicked(QListWidgetItem* item);
    void sceneTreeCustomContextMenu(const QPoint& pos);
    void sceneViewCustomContextMenu(const QPoint& pos);
    void addFolderActions(QMenu& menu);
    void OnLstItemsCommitData(QWidget* editor);

    void createDirectoryStructure(const QStringList& paths, const QString& destination);
    /// Asks first, naming the file, or the folder and how many files it holds.
    void deleteEntry(const QString& path);
    bool confirmDeletion(const QString& path);
    void startDrag(const QListWidgetItem& item);

    void generateAssetThumbnails();
    void onThumbnailResult(const ThumbnailResult& result);
    /// Models' pictures from the cache are taken from those when they are there.
    QIcon iconFor(const QString& path, const QHash<QString, QImage>& cachedPictures = {}) const;
    /// Whether the model's item shows the cache's picture: it can be read, has no picture of its
    /// own yet, and isn't waiting for a new one.
    bool showsCachedPicture(const QString& path) const;
    /// The cache's pictures for those of the files that show one, by path.
    QHash<QString, QImage> cachedPictures(const QStringList& paths) const;

    /// Reads the tree and the view from the disk again.
    void populateAssetTree();
    void updateTree(QTreeWidgetItem* parent, const QString& path);
    void showFolder(const QString& path);
    void syncTreeAndView(const QString& path);
    void updateAssetView(const QString& path);
    QListWidgetItem* addItem(const QString& path,
                             const QHash<QString, QImage>& cachedPictures = {});
    void addItems(const QStringList& paths);

    const std::unique_ptr<Ui::AssetWidget> ui;
    ProjectDatabase* const database;

    // Both are empty while no world is open.
    QString projectFolder;
    /// The models whose next picture replaces the one in the cache.
    QSet<QString> redrawnModels;
    QString currentFolderPath;

    QPoint dragStartPosition;
};
