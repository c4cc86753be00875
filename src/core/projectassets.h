#pragma once

// Filling the asset list when a world opens: walkProjectFolder, then importModelAssets, and
// adoptImportedModels once that has finished. The caller empties the list first, and calls
// dropPreparedGeometry once the world is built.

#include "core/assetmanager.h"
#include "core/result.h"

#include <QFuture>
#include <QVector>

using ModelData = AssimpObject;
using ModelList = QVector<ModelData>;

/// Appends an asset for every file and folder below the folder, which becomes the list's world.
void walkProjectFolder(const QString& folder);

/// Starts reading the asset list's model files on the thread pool. The future counts files as its
/// progress, and lists the models in the asset list's order.
QFuture<ModelList> importModelAssets();

/// Replaces the models' records in the asset list by ones that hold them.
void adoptImportedModels(const ModelList& models);

/// Frees the geometry that the import worked out for meshes that the world didn't use.
void dropPreparedGeometry();

/// Which of them can't be used, and why, each named by its path in the world's folder.
QList<Failure> unreadableModels(const ModelList& models, const QString& folder);

/// Empties the list and takes all three steps, for a caller that shows no progress.
void loadProjectAssetsNow(const QString& folder);
