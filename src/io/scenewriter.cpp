#include "io/scenewriter.h"

#include "animation/animation.h"
#include "animation/skeletalanimation.h"
#include "constants.h"
#include "core/files.h"
#include "graphics/texture2d.h"
#include "io/editordata.h"
#include "io/scenedocument.h"
#include "materials/custommaterial.h"
#include "postprocesses/postprocesschain.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtMath>

#include <complex>

using namespace ovra;

namespace {

QJsonObject colorToJson(const QColor& color)
{
    return {{"r", color.red()}, {"g", color.green()}, {"b", color.blue()}, {"a", color.alpha()}};
}

QJsonObject vectorToJson(const QVector3D& vector)
{
    QJsonObject object;
    object.insert(u"x", vector.x());
    object.insert(u"y", vector.y());
    object.insert(u"z", vector.z());
    return object;
}

/// The angles that QQuaternion::fromEulerAngles takes. Qt's own inverse goes wrong at and near a
/// pitch of 90 degrees; half the sum and half the difference of yaw and roll never do.
QJsonObject rotationToJson(const QQuaternion& q)
{
    const double w = q.scalar();
    const std::complex<double> difference(w + q.x(), double(q.y()) - q.z());
    const std::complex<double> sum(w - q.x(), double(q.y()) + q.z());
    const double pitch = 2 * std::atan2(abs(difference), abs(sum)) - M_PI_2;

    // Straight up or down only one of the two counts, and the roll is taken as zero.
    constexpr double vanishing = 1e-6;
    const double halfSum = arg(abs(sum) < vanishing ? difference : sum);
    const double halfDifference = arg(abs(difference) < vanishing ? sum : difference);

    const auto degrees = [](double radians) {
        return float(std::remainder(qRadiansToDegrees(radians), 360));
    };
    return vectorToJson({q.isNull() ? 0 : degrees(pitch), degrees(halfSum + halfDifference),
                         degrees(halfSum - halfDifference)});
}

void insertUnlessDefault(QJsonObject& object, QStringView key, float value, float defaultValue)
{
    if (value != defaultValue)
        object.insert(key, value);
}

void writeLightData(QJsonObject& object, const LightNode& light)
{
    object.insert(u"lightType", nameOf(lightTypeNames, light.lightType, "none"));
    object.insert(u"intensity", light.intensity);
    object.insert(u"distance", light.distance);
    object.insert(u"spotCutOff", light.spotCutOff);
    insertUnlessDefault(object, u"spotCutOffSoftness", light.spotCutOffSoftness, 1);
    object.insert(u"color", colorToJson(light.lightColor));
}

QJsonObject writeKey(const FloatKey& key)
{
    QJsonObject object;
    object.insert(u"handleMode", nameOf(handleModeNames, key.handleMode, "joined"));
    object.insert(u"leftSlope", key.leftSlope);
    object.insert(u"leftTangentType", nameOf(tangentTypeNames, key.leftTangentType, "free"));
    object.insert(u"rightSlope", key.rightSlope);
    object.insert(u"rightTangentType", nameOf(tangentTypeNames, key.rightTangentType, "free"));
    object.insert(u"time", key.time);
    object.insert(u"value", key.value);
    return object;
}

QJsonObject writePropertyAnim(const QString& name, PropertyAnim& propertyAnim)
{
    QJsonArray curves;
    for (const SubPropertyKeyFrame& curve : propertyAnim.getKeyFrames()) {
        QJsonArray keys;
        for (const auto& key : curve.keyFrame->keys)
            keys.append(writeKey(*key));
        curves.append(QJsonObject{{"name", curve.name}, {"keys", keys}});
    }

    static constexpr StoredName<int> typeNames[] = {{1, "float"}, {3, "vector3"}, {4, "color"}};
    return {{"name", name}, {"type", nameOf(typeNames, curves.size())}, {"keyFrames", curves}};
}

QJsonObject writeEditorData(const EditorData& editor)
{
    QJsonObject view{{"distanceFromPivot", editor.distanceFromPivot}};
    if (const CameraNodePtr& camera = editor.editorCamera) {
        view.insert(u"angle", camera->fov);
        view.insert(u"nearClip", camera->nearClip);
        view.insert(u"farClip", camera->farClip);
        view.insert(u"pos", vectorToJson(camera->pos));
        view.insert(u"rot", rotationToJson(camera->rot));
    }
    return {{"showLightWires", editor.showLightWires}, {"camera", view}};
}

} // namespace

Result<QByteArray> SceneWriter::getSceneData(const QString& projectPath, const ScenePtr& scene,
                                             const PostProcessChainPtr& chain,
                                             const EditorData* editorData)
{
    folder = QDir(projectPath);
    return encodeSceneDocument(writeDocument(Constants::VERSION, *scene, chain, editorData));
}

Status SceneWriter::writeSceneFile(const QString& filePath, const ScenePtr& scene,
                                   const PostProcessChainPtr& chain, const EditorData* editorData)
{
    setDirFromFileName(filePath);
    const QJsonDocument document(writeDocument("0.1", *scene, chain, editorData));

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson()) < 0 || !file.commit())
        return Failure{QString("\"%1\" could not be written.").arg(filePath)};
    return {};
}

QJsonObject SceneWriter::writeDocument(const QString& version, Scene& scene,
                                       const PostProcessChainPtr& chain,
                                       const EditorData* editorData) const
{
    QJsonObject document{{"version", version}, {"scene", writeScene(scene)}};
    if (editorData)
        document.insert(u"editor", writeEditorData(*editorData));
    if (chain)
        document.insert(u"postprocesses", writePostProcessData(*chain));
    return document;
}

QJsonObject SceneWriter::writeScene(Scene& scene) const
{
    QJsonObject skyBox;
    for (const auto& [face, path] : skyBoxFaces(scene))
        skyBox.insert(face, getRelativePath(*path));

    return {{"skyBox", skyBox},
            {"skyColor", colorToJson(scene.skyColor)},
            {"ambientColor", colorToJson(scene.ambientColor)},
            {"fogColor", colorToJson(scene.fogColor)},
            {"fogStart", scene.fogStart},
            {"fogEnd", scene.fogEnd},
            {"fogEnabled", scene.fogEnabled},
            {"shadowEnabled", scene.shadowEnabled},
            {"rootNode", writeSceneNode(*scene.rootNode)}};
}

QJsonObject SceneWriter::writeSceneNode(const SceneNode& node) const
{
    QJsonObject object;
    object.insert(u"name", node.getName());
    object.insert(u"attached", node.isAttached());
    object.insert(u"type", nameOf(nodeTypeNames, node.getSceneNodeType(), "empty"));
    object.insert(u"pos", vectorToJson(node.pos));
    object.insert(u"rot", rotationToJson(node.rot));
    object.insert(u"scale", vectorToJson(node.scale));

    switch (node.getSceneNodeType()) {
    case SceneNodeType::ParticleSystem:
        writeParticleData(object, static_cast<const ParticleSystemNode&>(node));
        break;
    case SceneNodeType::Mesh:
        writeMeshData(object, static_cast<const MeshNode&>(node));
        break;
    case SceneNodeType::Light:
        writeLightData(object, static_cast<const LightNode&>(node));
        break;
    case SceneNodeType::Viewer:
        object.insert(u"viewScale", static_cast<const ViewerNode&>(node).getViewScale());
        break;
    case SceneNodeType::Empty:
        break;
    }
    writeAnimationData(object, node);

    QJsonArray children;
    for (const SceneNodePtr& child : node.getChildren())
        children.append(writeSceneNode(*child));
    object.insert(u"children", children);
    return object;
}

void SceneWriter::writeParticleData(QJsonObject& object, const ParticleSystemNode& node) const
{
    object.insert(u"particlesPerSecond", node.particlesPerSecond);
    object.insert(u"particleScale", node.particleScale);
    object.insert(u"dissipate", node.dissipate);
    object.insert(u"dissipateInv", node.dissipateInv);
    object.insert(u"gravityComplement", node.gravityComplement);
    object.insert(u"randomRotation", node.randomRotation);
    object.insert(u"blendMode", node.getBlendMode());
    object.insert(u"lifeLength", node.lifeLength);
    object.insert(u"speed", node.speed);
    object.insert(u"texture", getRelativePath(node.texture ? node.texture->source : QString()));
    insertUnlessDefault(object, u"speedVariance", node.speedVariance, 0);
    insertUnlessDefault(object, u"lifeVariance", node.lifeVariance, 0);
    insertUnlessDefault(object, u"scaleVariance", node.scaleVariance, 0);
}

void SceneWriter::writeMeshData(QJsonObject& object, const MeshNode& node) const
{
    object.insert(u"mesh", getRelativePath(node.meshPath));
    object.insert(u"meshIndex", node.meshIndex);
    object.insert(u"pickable", node.pickable);
    object.insert(u"faceCullingMode", nameOf(cullModeNames, node.getFaceCullingMode()));
    if (const auto* material = dynamic_cast<const CustomMaterial*>(node.getMaterial().data()))
        object.insert(u"material", writeMaterialData(*material));
}

QJsonObject SceneWriter::writeMaterialData(const CustomMaterial& material) const
{
    QJsonObject object;
    for (const PropertyPtr& property : material.getProperties()) {
        const QVariant value = property->getValue();
        if (property->type == PropertyType::Bool)
            object.insert(property->name, value.toBool());
        else if (property->type == PropertyType::Float)
            object.insert(property->name, value.toFloat());
        else if (property->type == PropertyType::Color)
            object.insert(property->name, value.value<QColor>().name());
        else if (property->type == PropertyType::Texture)
            object.insert(property->name, getRelativePath(value.toString()));
    }
    // Last, so that a property which is itself called "name" can't cost the whole material.
    object.insert(u"name", material.getName());
    return object;
}

void SceneWriter::writeAnimationData(QJsonObject& object, const SceneNode& node) const
{
    const QList<AnimationPtr> animations = node.getAnimations();
    QJsonArray stored;
    for (const AnimationPtr& animation : animations)
        stored.append(writeAnimation(*animation));
    object.insert(u"activeAnimation", animations.indexOf(node.getAnimation()));
    object.insert(u"animations", stored);
}

QJsonObject SceneWriter::writeAnimation(const Animation& animation) const
{
    QJsonArray properties;
    for (const auto& [name, propertyAnim] : animation.getPropertyAnims())
        properties.append(writePropertyAnim(name, *propertyAnim));

    QJsonObject object{{"name", animation.getName()},
                       {"length", animation.getLength()},
                       {"loop", animation.getLooping()},
                       {"properties", properties}};
    if (const SkeletalAnimationPtr clip = animation.getSkeletalAnimation()) {
        object.insert(u"skeletalAnimation",
                      QJsonObject{{"name", clip->name}, {"source", getPortablePath(clip->source)}});
    }
    return object;
}

QJsonArray SceneWriter::writePostProcessData(const PostProcessChain& chain) const
{
    QJsonArray effects;
    for (const PostProcessPtr& effect : chain.getPostProcesses()) {
        QJsonObject values;
        for (const PropertyPtr& property : effect->getProperties()) {
            const QVariant value = property->getValue();
            values.insert(property->name, property->type == PropertyType::Texture
                                              ? getPortablePath(value.toString())
                                              : QJsonValue::fromVariant(value));
        }
        effects.append(QJsonObject{{"name", effect->getName()}, {"properties", values}});
    }
    return effects;
}

QString SceneWriter::getPortablePath(const QString& path) const
{
    return isWithin(QDir::cleanPath(path), folder.absolutePath()) ? getRelativePath(path) : path;
}
