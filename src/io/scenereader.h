#pragma once

#include "core/types.h"
#include "io/assetiobase.h"
#include "io/editordata.h"
#include "io/missingfiles.h"
#include "io/modelcache.h"

#include <QSet>

#include <optional>

/// Rebuilds a world from its scene document. Whatever is missing or wrong in it takes a default.
/// Make one for each document, with the viewport's context current and the asset list filled.
class SceneReader : public AssetIOBase
{
public:
    /// Appends the document's effects to the chain, and hands back the editor's state if the
    /// document has one. Either of the two may be null. A document that is moved in is freed
    /// node by node as its world is built.
    ovra::ScenePtr readScene(const QString& projectPath, QJsonObject document,
                             const ovra::PostProcessChainPtr& chain,
                             std::optional<EditorData>* editorData);
    /// Bytes that don't decode give an empty scene. To tell, use WorldStore::load.
    ovra::ScenePtr readScene(const QString& projectPath, const QByteArray& bytes,
                             const ovra::PostProcessChainPtr& chain,
                             std::optional<EditorData>* editorData);

    /// For the writer that saves the world which was read.
    const MissingFiles& getMissingFiles() const { return missingFiles; }

private:
    // These two take the children out of the node's object.
    ovra::ScenePtr readSceneObject(const QJsonObject& object, QJsonObject& root);
    ovra::SceneNodePtr createSceneNode(QJsonObject& object);
    ovra::SceneNodePtr createNodeOfType(const QJsonObject& object);
    ovra::SceneNodePtr createParticleSystem(const QJsonObject& object);
    ovra::SceneNodePtr createMesh(const QJsonObject& object);
    ovra::CustomMaterialPtr readMaterial(const QJsonValue& stored);
    void readAnimationData(const QJsonObject& object, ovra::SceneNode& node);
    ovra::AnimationPtr readAnimation(const QJsonObject& object);
    void readPostProcessData(const QJsonObject& document, ovra::PostProcessChain& chain);
    ovra::PostProcessPtr readPostProcess(const QJsonObject& object);

    /// As getAbsolutePath, and a file that isn't there is noted as the owner's.
    template <typename Owner>
    QString readPath(const Owner& owner, const QString& key, const QJsonValue& stored);
    template <typename Owner>
    QVariant readPropertyValue(const Owner& owner, const ovra::Property& property,
                               const QJsonValue& stored);

    ModelCache models;
    MissingFiles missingFiles;
    /// By name, with the values of their definitions. A copy is quicker than finding the file
    /// again.
    QHash<QString, ovra::CustomMaterialPtr> definedMaterials;
    QSet<QString> meshPaths;
};
