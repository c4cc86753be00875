/*
 * Fills the asset list from a world's folder and reads its models on the thread pool.
 * walkProjectFolder adds plain records, importModelAssets hands the models' paths to the pool, and
 * adoptImportedModels swaps the finished models into the list by path. A model that can't be read
 * still comes through, with its failure text set, and unreadableModels turns those into messages.
 */
#include "core/projectassets.h"

#include "core/files.h"
#include "graphics/modelimport.h"

#include <QDir>

#include <QtConcurrentMap>

#include <assimp/scene.h>

namespace {

/// Runs on a thread of the pool.
struct AssetWidgetConcurrentWrapper
{
    using result_type = ModelList;

    ModelList operator()(const QString& path) const
    {
        QString failure;
        ovra::ModelCompanions companions;
        ovra::ImportedModel model = ovra::tryImportModel(path, failure, companions);
        // Worked out here, on the pool's thread, and before the model is moved from below; a model
        // that failed has none.
        auto geometry =
            failure.isEmpty() ? std::make_shared<ovra::PreparedGeometry>(model.get()) : nullptr;
        return {{path, std::move(model), failure, std::move(geometry),
                 ModelLookups::of(path, companions.found + companions.missing)}};
    }
};

void reduceModelData(ModelList& models, const ModelList& more)
{
    // Needs no lock, as QtConcurrent runs one reduction at a time.
    models += more;
}

} // namespace

void walkProjectFolder(const QString& folder)
{
    AssetManager::setWorldFolder(folder);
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
    // Points into models, which must stay unchanged until the loop below is done.
    QHash<QString, const ModelData*> modelByPath;
    for (const ModelData& model : models)
        modelByPath.insert(model.path, &model);

    for (AssetPtr& asset : AssetManager::getAssets()) {
        if (const ModelData* model = modelByPath.value(asset->path)) {
            const AssetPtr adopted = QSharedPointer<AssetObject>::create(*model);
            adopted->lookups = model->lookups;
            // A picture may have come while the files were read.
            if (asset->hasThumbnail())
                adopted->setThumbnail(asset->getThumbnail());
            asset = adopted;
        }
    }
}

void dropPreparedGeometry()
{
    for (const AssetPtr& asset : qAsConst(AssetManager::getAssets())) {
        // The pointer is null for an asset that holds something else than a model.
        if (auto* model = asset->getValue().value<AssimpObject*>())
            model->geometry.reset();
    }
}

QList<Failure> unreadableModels(const ModelList& models, const QString& folder)
{
    QList<Failure> failures;
    for (const ModelData& model : models) {
        if (!model.failure.isEmpty()) {
            const QString name = QDir(folder).relativeFilePath(model.path);
            failures.append({QString("\"%1\": %2").arg(name, model.failure)});
        }
    }
    return failures;
}

void loadProjectAssetsNow(const QString& folder)
{
    AssetManager::clear();
    walkProjectFolder(folder);
    // result() blocks until the last file has been read.
    adoptImportedModels(importModelAssets().result());
}
