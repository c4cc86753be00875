#include "core/projectassets.h"

#include "core/files.h"
#include "graphics/modelimport.h"

#include <QtConcurrentMap>

namespace {

/// Runs on a thread of the pool.
struct AssetWidgetConcurrentWrapper
{
    using result_type = ModelList;

    ModelList operator()(const QString& path) const { return {{path, ovra::importModel(path)}}; }
};

void reduceModelData(ModelList& models, const ModelList& more)
{
    models += more;
}

} // namespace

void walkProjectFolder(const QString& folder)
{
    for (const QFileInfo& entry : listFolderTree(folder, FolderContent::Visible))
        AssetManager::addPath(entry.absoluteFilePath());
}

QFuture<ModelList> importModelAssets()
{
    QStringList paths;
    for (const AssetPtr& asset : qAsConst(AssetManager::getAssets())) {
        if (asset->type == AssetType::Model)
            paths.append(asset->path);
    }
    return QtConcurrent::mappedReduced(paths, AssetWidgetConcurrentWrapper(), reduceModelData,
                                       QtConcurrent::OrderedReduce);
}

void adoptImportedModels(const ModelList& models)
{
    QHash<QString, const ModelData*> modelByPath;
    for (const ModelData& model : models)
        modelByPath.insert(model.path, &model);

    for (AssetPtr& asset : AssetManager::getAssets()) {
        if (const ModelData* model = modelByPath.value(asset->path))
            asset = QSharedPointer<AssetObject>::create(*model);
    }
}

void loadProjectAssetsNow(const QString& folder)
{
    AssetManager::clear();
    walkProjectFolder(folder);
    adoptImportedModels(importModelAssets().result());
}
