#pragma once

#include "core/result.h"
#include "core/types.h"
#include "io/assetiobase.h"
#include "io/binaryjson.h"
#include "io/missingfiles.h"

struct EditorData;

/// Turns a world into its scene document, which docs/formats.md describes. It changes nothing, and
/// needs no OpenGL context. The chain and the editor's state may be null.
class SceneWriter : public AssetIOBase
{
public:
    /// Pass what the reader missed, when the world came from a document.
    explicit SceneWriter(const MissingFiles& missingFiles = {}) : missingFiles(missingFiles) {}

    /// The document as it is stored, with paths relative to the world's folder. It fails for a
    /// world too large or too deeply nested to be read back whole.
    Result<QByteArray> getSceneData(const QString& projectPath, const ovra::ScenePtr& scene,
                                    const ovra::PostProcessChainPtr& chain,
                                    const EditorData* editorData);
    /// Whether getSceneData would succeed, found out without holding the document in memory.
    Status checkSceneData(const QString& projectPath, const ovra::ScenePtr& scene,
                          const ovra::PostProcessChainPtr& chain, const EditorData* editorData);

    /// The document as JSON text, with paths relative to the file's folder.
    Status writeSceneFile(const QString& filePath, const ovra::ScenePtr& scene,
                          const ovra::PostProcessChainPtr& chain, const EditorData* editorData);

private:
    Result<QByteArray> writeDocument(const QString& version, ovra::Scene& scene,
                                     const ovra::PostProcessChainPtr& chain,
                                     const EditorData* editorData,
                                     BinaryJson::Writer::Output output = {});

    // Each adds its keys to the object that is open in the output.
    void writeScene(ovra::Scene& scene);
    void writeSceneNode(const ovra::SceneNode& node);
    void writeParticleData(const ovra::ParticleSystemNode& node);
    void writeMeshData(const ovra::MeshNode& node);
    void writeMaterialData(const ovra::CustomMaterial& material);
    void writeAnimationData(const ovra::SceneNode& node);
    void writeAnimation(const ovra::Animation& animation);
    void writePostProcessData(const ovra::PostProcessChain& chain);
    void writePostProcess(const ovra::PostProcess& effect);
    /// In place of an empty path, the one whose file the reader missed.
    void writePath(const void* owner, const QString& key, const QString& path);

    /// Relative for a file of the world, which must travel with it; otherwise as it is.
    QString getPortablePath(const QString& path) const;

    const MissingFiles missingFiles;
    BinaryJson::Writer out;
};
