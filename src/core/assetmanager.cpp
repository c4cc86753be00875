/*
 * Sorts the open world's files into kinds, keeps the one list of their records, and tells whether
 * a model or its companion files have changed. The list and the world's folder are function-local
 * statics that the manager's methods share, and relocate and clear change both together. Records
 * made by addPath get their class from what is on the disk. A path added twice has two records, of
 * which getAssetByPath gives the first.
 */
#include "core/assetmanager.h"

#include "constants.h"
#include "core/files.h"
#include "core/thumbnailcache.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

AssetType classifyFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (Constants::IMAGE_EXTENSIONS.contains(suffix))
        return AssetType::Image;
    if (Constants::MODEL_EXTENSIONS.contains(suffix))
        return AssetType::Model;
    return suffix == "shader" ? AssetType::Shader : AssetType::File;
}

AssetType classifyAsset(const QFileInfo& entry)
{
    return entry.isDir() ? AssetType::Folder : classifyFileName(entry.filePath());
}

ModelLookups ModelLookups::of(const QString& model, const QStringList& companions)
{
    ModelLookups lookups;
    const QDir folder = QFileInfo(model).absoluteDir();
    // The model's stamp comes first, so stamps[i + 1] belongs to relativePaths[i].
    lookups.stamps.append(fileStamp(model));
    for (const QString& companion : companions) {
        lookups.relativePaths.append(folder.relativeFilePath(companion));
        lookups.stamps.append(fileStamp(companion));
    }
    return lookups;
}

bool ModelLookups::isCurrent(const QString& model) const
{
    // The count also turns down lookups that were never filled, which have no stamp where one is
    // due, before stamps[0] is read.
    if (stamps.size() != relativePaths.size() + 1 || stamps[0] != fileStamp(model))
        return false;
    const QDir folder = QFileInfo(model).absoluteDir();
    for (int i = 0; i < relativePaths.size(); ++i) {
        // Once a world has moved from /w to /v, "../Textures/b.png" seen from /v/Models becomes
        // /v/Textures/b.png. A companion that was missing and still is counts as unchanged.
        if (stamps[i + 1] != fileStamp(QDir::cleanPath(folder.filePath(relativePaths[i]))))
            return false;
    }
    return true;
}

Asset::Asset(AssetType type, const QString& path)
    : type(type), path(path), fileName(QFileInfo(path).fileName())
{}

QPixmap Asset::getThumbnail() const
{
    if (!thumbnail.isNull())
        return thumbnail;
    // The picture made here isn't stored in the asset, so hasThumbnail stays false until
    // setThumbnail is called.
    if (type == AssetType::Image)
        return QPixmap::fromImage(*ThumbnailCache::createThumbnail(path, 256, 256)->thumb);

    const char* icon =
        type == AssetType::Folder ? ":/icons/folder-symbol.svg" : ":/icons/google-drive-file.svg";
    return QPixmap::fromImage(*ThumbnailCache::createThumbnail(icon, 128, 128)->thumb);
}

AssetObject::AssetObject(const AssimpObject& model)
    : Asset(AssetType::Model, model.path), assimpObject(std::make_unique<AssimpObject>(model))
{}

QList<AssetPtr>& AssetManager::getAssets()
{
    static QList<AssetPtr> assets;
    return assets;
}

AssetPtr AssetManager::getAssetByPath(const QString& path)
{
    for (const AssetPtr& asset : qAsConst(getAssets())) {
        if (asset->path == path)
            return asset;
    }
    return {};
}

AssetPtr AssetManager::addPath(const QString& path)
{
    if (classifyAsset(path) == AssetType::Folder)
        addAsset(QSharedPointer<AssetFolder>::create(path));
    else
        addAsset(QSharedPointer<AssetVariant>::create(path));
    return getAssets().last();
}

void AssetManager::removeMissing()
{
    QList<AssetPtr>& assets = getAssets();
    // The test follows links, so the record of a link whose target is gone is dropped too.
    const auto isGone = [](const AssetPtr& asset) { return !QFileInfo::exists(asset->path); };
    assets.erase(std::remove_if(assets.begin(), assets.end(), isGone), assets.end());
}

void AssetManager::relocate(const QString& oldFolder, const QString& newFolder)
{
    worldFolder() = relocatePath(worldFolder(), oldFolder, newFolder);
    for (const AssetPtr& asset : qAsConst(getAssets())) {
        asset->path = relocatePath(asset->path, oldFolder, newFolder);
        // Null for all but an imported model, whose AssimpObject holds a path of its own that must
        // follow.
        if (auto* model = asset->getValue().value<AssimpObject*>())
            model->path = asset->path;
    }
}

void AssetManager::clear()
{
    getAssets().clear();
    worldFolder().clear();
}

QString& AssetManager::worldFolder()
{
    static QString folder;
    return folder;
}
