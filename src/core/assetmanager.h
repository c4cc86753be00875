#pragma once

#include "core/files.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

class QFileInfo;
struct aiScene;

namespace ovra {
class PreparedGeometry;
}

enum class AssetType { Shader = 0, Image = 3, File = 8, Folder = 9, Model = 12 };

/// What kind of asset a file is, by its last suffix alone. Letter case counts.
AssetType classifyFileName(const QString& path);
/// The same, after telling folders from files.
AssetType classifyAsset(const QFileInfo& entry);

/// What a model looks for besides itself, found or not, and how those files and the model stood
/// when that was read, so that a change to any of them shows.
struct ModelLookups
{
    /// From the model's folder, and they may lead beyond it.
    QStringList relativePaths;
    /// The model's, then each of theirs.
    QVector<FileStamp> stamps;

    /// Of a model and the absolute paths of its companions (ovra::ModelCompanions).
    static ModelLookups of(const QString& model, const QStringList& companions);
    /// Whether the model and its companions are as they were, at the model's path now.
    bool isCurrent(const QString& model) const;
};

/// A file or folder of the open world.
class Asset
{
public:
    virtual ~Asset() = default;

    /// Only an imported model has one.
    virtual QVariant getValue() const { return {}; }
    virtual void setValue(const QVariant&) {}

    /// An image's own picture, or the icon of a file or folder, until setThumbnail replaces it.
    /// It is made when first asked for, so that opening a world decodes no image for it.
    QPixmap getThumbnail() const;
    /// Whether one has been set.
    bool hasThumbnail() const { return !thumbnail.isNull(); }
    void setThumbnail(const QPixmap& picture) { thumbnail = picture; }

    const AssetType type;
    /// Absolute.
    QString path;
    QString fileName;
    /// A model's, once they have been read.
    std::optional<ModelLookups> lookups;

protected:
    Asset(AssetType type, const QString& path);

private:
    QPixmap thumbnail;
};

using AssetPtr = QSharedPointer<Asset>;

class AssetFolder : public Asset
{
public:
    explicit AssetFolder(const QString& path) : Asset(AssetType::Folder, path) {}
};

/// Any file but an imported model.
class AssetVariant : public Asset
{
public:
    explicit AssetVariant(const QString& path) : Asset(classifyFileName(path), path) {}
};

/// A model file as it was read.
struct AssimpObject
{
    QString path;
    /// Null when the file couldn't be read, and then failure says why.
    std::shared_ptr<const aiScene> scene;
    QString failure;
    /// Its meshes' geometry, worked out beside the import for the world that is being opened, and
    /// dropped once that is built.
    std::shared_ptr<ovra::PreparedGeometry> geometry;
    /// What it looks for, read with it.
    std::optional<ModelLookups> lookups;
};

Q_DECLARE_METATYPE(AssimpObject*)

/// A model file that has been imported.
class AssetObject : public Asset
{
public:
    explicit AssetObject(const AssimpObject& model);

    /// An AssimpObject*, valid for as long as the asset lives.
    QVariant getValue() const override { return QVariant::fromValue(assimpObject.get()); }

private:
    const std::unique_ptr<AssimpObject> assimpObject;
};

/// The list of the open world's files and folders, in the order they came. GUI thread only.
class AssetManager
{
public:
    AssetManager() = delete;

    static QList<AssetPtr>& getAssets();
    /// The first with exactly that path, or null.
    static AssetPtr getAssetByPath(const QString& path);

    static void addAsset(const AssetPtr& asset) { getAssets().append(asset); }
    /// Appends a record of the right class for the file or folder, and returns it.
    static AssetPtr addPath(const QString& path);
    /// Drops the records of what is no longer on the disk.
    static void removeMissing();
    /// Follows a folder that was renamed.
    static void relocate(const QString& oldFolder, const QString& newFolder);
    static void clear();

    /// The folder of the world whose files the list holds, which they may not lead out of: the one
    /// that walkProjectFolder walked last. Empty while the list is.
    static QString getWorldFolder() { return worldFolder(); }
    static void setWorldFolder(const QString& folder) { worldFolder() = folder; }

private:
    static QString& worldFolder();
};
