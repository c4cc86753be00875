#pragma once

#include "core/result.h"
#include "core/types.h"
#include "io/assetiobase.h"
#include "io/binaryjson.h"

struct EditorData;

/// Turns a world into its scene document, which docs/formats.md describes. It changes nothing, and
/// needs no OpenGL context. The chain and the editor's state may be null.
class SceneWriter : public AssetIOBase
{
public:
    /// The document as it is stored, with paths relative to the world's folder. It fails for a
    /// world too large or too deeply nested to be read back whole.
    Result<QByteArray> getSceneData(const QString& projectPath, const ovra::ScenePtr& scene,
                                    const ovra::PostProcessChainPtr& chain,
                                    const EditorData* editorData);

    /// The document as JSON text, with paths relative to the file's folder.
    Status writeSceneFile(const QString& filePath, const ovra::ScenePtr& scene,
                          const ovra::PostProcessChainPtr& chain, const EditorData* editorData);

private:
    Result<QByteArray> writeDocument(const QString& version, ovra::Scene& scene,
                                     const ovra::PostProcessChainPtr& chain,
                                     const EditorData* editorData);

    // Each adds its keys to the object that is open in the output.
    void writeScene(ovra::Scene& scene);
    void writeSceneNode(const ovra::SceneNode& node);
    void writeParticleData(const ovra::ParticleSystemNode& node);
    void writeMeshData(const ovra::MeshNode& node);
    void writeMaterialData(const ovra::CustomMaterial& material);
    void writeAnimationData(const ovra::SceneNode& node);
    void writeAnimation(const ovra::Animation& animation);
    void writePostProcess(const ovra::PostProcess& effect);

    /// Relative for a file of the world, which must travel with it; otherwise as it is.
    QString getPortablePath(const QString& path) const;

    BinaryJson::Writer out;
};
