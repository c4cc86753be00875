#pragma once

#include "core/result.h"
#include "core/types.h"
#include "io/assetiobase.h"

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
    QJsonObject writeDocument(const QString& version, ovra::Scene& scene,
                              const ovra::PostProcessChainPtr& chain,
                              const EditorData* editorData) const;
    QJsonObject writeScene(ovra::Scene& scene) const;
    QJsonObject writeSceneNode(const ovra::SceneNode& node) const;

    // These add their keys to the node's object.
    void writeParticleData(QJsonObject& object, const ovra::ParticleSystemNode& node) const;
    void writeMeshData(QJsonObject& object, const ovra::MeshNode& node) const;
    void writeAnimationData(QJsonObject& object, const ovra::SceneNode& node) const;

    QJsonObject writeMaterialData(const ovra::CustomMaterial& material) const;
    QJsonObject writeAnimation(const ovra::Animation& animation) const;
    QJsonArray writePostProcessData(const ovra::PostProcessChain& chain) const;

    /// Relative for a file of the world, which must travel with it; otherwise as it is.
    QString getPortablePath(const QString& path) const;
};
