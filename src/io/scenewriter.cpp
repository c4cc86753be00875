/*
 * Streams a world into the binary form of its document through one BinaryJson::Writer. The public
 * methods set the folder that paths are relative to and call writeDocument, which starts a fresh
 * output and descends from the scene through its nodes to their materials and animations. Each
 * write function adds to whichever object is open at that moment, so the place of a call decides
 * where its keys land. missingFiles supplies stored values that the world itself could not keep.
 * Whether the whole could be stored is learnt at the end, from the output's finish.
 */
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

#include <QJsonDocument>
#include <QSaveFile>

#include <array>

using namespace ovra;

namespace {

using BinaryJson::Writer;

/// An array with an object for each element, which `write` fills.
template <typename Elements, typename Write>
void writeObjects(Writer& out, QStringView key, const Elements& elements, Write write)
{
    // The objects get an empty key, as elements of an array have no names. `write` runs while its
    // element's object is open, so what it adds becomes a member of that element.
    out.addArray(key, elements,
                 [&](const auto& element) { out.addObject({}, [&] { write(element); }); });
}

// Stores whole numbers from 0 to 255, as QColor's integer getters give them. Opaque red becomes r
// 255, g 0, b 0, a 255.
void writeColor(Writer& out, QStringView key, const QColor& color)
{
    out.addObject(key, [&] {
        out.addNumber(u"r", color.red());
        out.addNumber(u"g", color.green());
        out.addNumber(u"b", color.blue());
        out.addNumber(u"a", color.alpha());
    });
}

void writeVector(Writer& out, QStringView key, const QVector3D& vector)
{
    out.addObject(key, [&] {
        out.addNumber(u"x", vector.x());
        out.addNumber(u"y", vector.y());
        out.addNumber(u"z", vector.z());
    });
}

// Leaves the key out when the value equals the default exactly, so the default passed here has to
// agree with what a reader assumes for an absent key. A softness of 1 stores nothing; 0.5 is
// stored.
void writeUnlessDefault(Writer& out, QStringView key, float value, float defaultValue)
{
    if (value != defaultValue)
        out.addNumber(key, value);
}

void writeViewerData(Writer& out, const ViewerNode& viewer)
{
    out.addNumber(u"viewScale", viewer.getViewScale());
}

void writeLightData(Writer& out, const LightNode& light)
{
    out.addText(u"lightType", nameOf(lightTypeNames, light.lightType, u"none"));
    out.addNumber(u"intensity", light.intensity);
    out.addNumber(u"distance", light.distance);
    out.addNumber(u"spotCutOff", light.spotCutOff);
    writeUnlessDefault(out, u"spotCutOffSoftness", light.spotCutOffSoftness, 1);
    writeColor(out, u"color", light.lightColor);
}

void writeKey(Writer& out, const FloatKey& key)
{
    out.addNumber(u"time", key.time);
    out.addNumber(u"value", key.value);
    out.addNumber(u"leftSlope", key.leftSlope);
    out.addNumber(u"rightSlope", key.rightSlope);
    out.addText(u"leftTangentType", nameOf(tangentTypeNames, key.leftTangentType, u"free"));
    out.addText(u"rightTangentType", nameOf(tangentTypeNames, key.rightTangentType, u"free"));
    out.addText(u"handleMode", nameOf(handleModeNames, key.handleMode, u"joined"));
}

void writePropertyAnim(Writer& out, const QString& name, PropertyAnim& propertyAnim)
{
    // The number of curves tells the type: a property with three curves is a vector, one with four
    // a colour.
    static constexpr StoredName<int> typeNames[] = {{1, u"float"}, {3, u"vector3"}, {4, u"color"}};
    const QList<SubPropertyKeyFrame> curves = propertyAnim.getKeyFrames();

    out.addText(u"name", name);
    // A count that the table lacks, such as 2, gives a null name. The type is then left out, but
    // the curves are still written.
    if (const QStringView type = nameOf(typeNames, curves.size()); !type.isNull())
        out.addText(u"type", type);
    writeObjects(out, u"keyFrames", curves, [&](const SubPropertyKeyFrame& curve) {
        out.addText(u"name", curve.name);
        writeObjects(out, u"keys", curve.keyFrame->keys,
                     [&](const auto& key) { writeKey(out, *key); });
    });
}

void writeEditorData(Writer& out, const EditorData& editor)
{
    out.addBool(u"showLightWires", editor.showLightWires);
    out.addObject(u"camera", [&] {
        // Written even without a camera, so the "camera" object may hold this one key.
        out.addNumber(u"distanceFromPivot", editor.distanceFromPivot);
        if (const CameraNodePtr& camera = editor.editorCamera) {
            out.addNumber(u"angle", camera->fov);
            out.addNumber(u"nearClip", camera->nearClip);
            out.addNumber(u"farClip", camera->farClip);
            writeVector(out, u"pos", camera->pos);
            writeVector(out, u"rot", eulerAnglesOf(camera->rot));
        }
    });
}

} // namespace

Result<QByteArray> SceneWriter::getSceneData(const QString& projectPath, const ScenePtr& scene,
                                             const PostProcessChainPtr& chain,
                                             const EditorData* editorData)
{
    // Has to come before writeDocument, since getPortablePath compares paths with this folder
    // while the document is being written.
    folder = QDir(projectPath);
    return writeDocument(Constants::VERSION, *scene, chain, editorData);
}

// Makes the same walk as getSceneData, with an output that just counts, so the two agree on what
// can be stored. Of the result, nothing but the failure is passed on.
Status SceneWriter::checkSceneData(const QString& projectPath, const ScenePtr& scene,
                                   const PostProcessChainPtr& chain, const EditorData* editorData)
{
    folder = QDir(projectPath);
    const Result<QByteArray> counted =
        writeDocument(Constants::VERSION, *scene, chain, editorData, Writer::Output::SizeOnly);
    return counted ? Status() : counted.failure();
}

Status SceneWriter::writeSceneFile(const QString& filePath, const ScenePtr& scene,
                                   const PostProcessChainPtr& chain, const EditorData* editorData)
{
    setDirFromFileName(filePath);
    const Result<QByteArray> bytes = writeDocument("0.1", *scene, chain, editorData);
    if (!bytes)
        return bytes.failure();
    // The text is made by decoding the binary form, so both kinds of document come from the same
    // write functions. value() is reached only with bytes that writeDocument has finished.
    const QJsonDocument document(BinaryJson::decode(*bytes).value());

    QSaveFile file(filePath);
    // QSaveFile writes beside the target and replaces it in commit, so a failure in any of the
    // three steps leaves an older file as it was. The order of the tests keeps commit from running
    // after a write that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson()) < 0 || !file.commit())
        return Failure{QString("\"%1\" could not be written.").arg(filePath)};
    return {};
}

Result<QByteArray> SceneWriter::writeDocument(const QString& version, Scene& scene,
                                              const PostProcessChainPtr& chain,
                                              const EditorData* editorData, Writer::Output output)
{
    // Tested before any output is made. A chain with exactly maxStoredEffects still passes.
    if (chain && chain->getPostProcesses().size() > maxStoredEffects)
        return Failure{"The world has too many effects to be stored."};

    // A new output for each document, so one SceneWriter can write several without keys of an
    // earlier one, finished or not, getting into the next.
    out = Writer(output);
    out.addText(u"version", version);
    out.addObject(u"scene", [&] { writeScene(scene); });
    if (editorData)
        out.addObject(u"editor", [&] { writeEditorData(out, *editorData); });
    if (chain)
        writePostProcessData(*chain);

    // The write functions don't test for limits on their way, so this is where a world that went
    // past one is found out.
    if (const std::optional<QByteArray> bytes = out.finish())
        return *bytes;
    return Failure{"The world is too large, or too deeply nested, to be stored."};
}

void SceneWriter::writeScene(Scene& scene)
{
    out.addObject(u"skyBox", [&] {
        for (const auto& [face, path] : skyBoxFaces(scene))
            writePath(&scene, face, getRelativePath(*path));
    });
    writeColor(out, u"skyColor", scene.skyColor);
    writeColor(out, u"ambientColor", scene.ambientColor);
    writeColor(out, u"fogColor", scene.fogColor);
    out.addNumber(u"fogStart", scene.fogStart);
    out.addNumber(u"fogEnd", scene.fogEnd);
    out.addBool(u"fogEnabled", scene.fogEnabled);
    out.addBool(u"shadowEnabled", scene.shadowEnabled);
    out.addObject(u"rootNode", [&] { writeSceneNode(*scene.rootNode); });
}

// Writes the keys that all nodes share, then those of the node's type, then its animations and
// children. Children lie inside their parent's object, so a deep tree makes an equally deep
// document, and that can make finish fail.
void SceneWriter::writeSceneNode(const SceneNode& node)
{
    out.addText(u"name", node.getName());
    out.addBool(u"attached", node.isAttached());
    out.addText(u"type", nameOf(nodeTypeNames, node.getSceneNodeType(), u"empty"));
    writeVector(out, u"pos", node.pos);
    writeVector(out, u"rot", eulerAnglesOf(node.rot));
    writeVector(out, u"scale", node.scale);

    // The casts below are unchecked and rely on getSceneNodeType naming the node's real class.
    switch (node.getSceneNodeType()) {
    case SceneNodeType::ParticleSystem:
        writeParticleData(static_cast<const ParticleSystemNode&>(node));
        break;
    case SceneNodeType::Mesh:
        writeMeshData(static_cast<const MeshNode&>(node));
        break;
    case SceneNodeType::Light:
        writeLightData(out, static_cast<const LightNode&>(node));
        break;
    case SceneNodeType::Viewer:
        writeViewerData(out, static_cast<const ViewerNode&>(node));
        break;
    case SceneNodeType::Empty:
        break;
    }
    writeAnimationData(node);
    writeObjects(out, u"children", node.getChildren(),
                 [&](const SceneNodePtr& child) { writeSceneNode(*child); });
}

void SceneWriter::writeParticleData(const ParticleSystemNode& node)
{
    out.addNumber(u"particlesPerSecond", node.particlesPerSecond);
    out.addNumber(u"particleScale", node.particleScale);
    out.addBool(u"dissipate", node.dissipate);
    out.addBool(u"dissipateInv", node.dissipateInv);
    out.addNumber(u"gravityComplement", node.gravityComplement);
    out.addBool(u"randomRotation", node.randomRotation);
    out.addBool(u"blendMode", node.getBlendMode());
    out.addNumber(u"lifeLength", node.lifeLength);
    out.addNumber(u"speed", node.speed);
    // Without a texture the path is empty, and writePath then looks for the one whose file was
    // missing.
    writePath(&node, "texture", getRelativePath(node.texture ? node.texture->source : QString()));
    writeUnlessDefault(out, u"speedVariance", node.speedVariance, 0);
    writeUnlessDefault(out, u"lifeVariance", node.lifeVariance, 0);
    writeUnlessDefault(out, u"scaleVariance", node.scaleVariance, 0);
}

void SceneWriter::writeMeshData(const MeshNode& node)
{
    out.addText(u"mesh", getRelativePath(node.meshPath));
    out.addNumber(u"meshIndex", node.meshIndex);
    // Row by row. Without it, a mesh has none, as in documents from before there was any.
    if (!node.meshShear.isIdentity()) {
        // The index splits into row i / 3 and column i % 3: for i = 5 that is row 1, column 2.
        std::array<float, 9> values;
        for (int i = 0; i < 9; ++i)
            values[i] = node.meshShear(i / 3, i % 3);
        out.addArray(u"meshShear", values, [&](float value) { out.addNumber({}, value); });
    }
    out.addBool(u"pickable", node.pickable);
    if (const QStringView mode = nameOf(cullModeNames, node.getFaceCullingMode()); !mode.isNull())
        out.addText(u"faceCullingMode", mode);
    // The cast gives null both for a mesh without a material and for a material of another class.
    // Such a mesh gets no "material" key.
    if (const auto* material = dynamic_cast<const CustomMaterial*>(node.getMaterial().data()))
        out.addObject(u"material", [&] { writeMaterialData(*material); });
}

void SceneWriter::writeMaterialData(const CustomMaterial& material)
{
    out.addText(u"name", material.getName());
    for (const PropertyPtr& property : material.sharedProperties()) {
        // That key is taken, and without it the whole material would be lost.
        if (property->name == u"name")
            continue;
        // The property's type picks the stored form. A colour goes in as text, such as "#ff0000"
        // for red, not as the object that writeColor makes. A property of a type not listed here
        // gets no key.
        const QVariant value = property->getValue();
        if (property->type == PropertyType::Bool)
            out.addBool(property->name, value.toBool());
        else if (property->type == PropertyType::Float)
            out.addNumber(property->name, value.toFloat());
        else if (property->type == PropertyType::Color)
            out.addText(property->name, value.value<QColor>().name());
        else if (property->type == PropertyType::Texture)
            writePath(&material, property->name, getRelativePath(value.toString()));
    }

    // Without its definition it has no properties to hold the values that it was stored with.
    if (material.sharedProperties().isEmpty()) {
        QJsonObject stored = missingFiles.valuesOf(&material);
        // take also removes the name, which has been written above and must not be added twice. If
        // the material goes by another name now, the stored values belong to something else and
        // are left out.
        if (stored.take("name") == material.getName())
            out.addMembers(stored);
    }
}

void SceneWriter::writeAnimationData(const SceneNode& node)
{
    const QList<AnimationPtr> animations = node.getAnimations();
    // An index into the array that follows, so the two must come from the same list. It is -1 when
    // the node has no active animation.
    out.addNumber(u"activeAnimation", animations.indexOf(node.getAnimation()));
    writeObjects(out, u"animations", animations,
                 [&](const AnimationPtr& animation) { writeAnimation(*animation); });
}

void SceneWriter::writeAnimation(const Animation& animation)
{
    out.addText(u"name", animation.getName());
    out.addNumber(u"length", animation.getLength());
    out.addBool(u"loop", animation.getLooping());
    writeObjects(out, u"properties", animation.getPropertyAnims(),
                 [&](const auto& entry) { writePropertyAnim(out, entry.first, *entry.second); });

    if (const SkeletalAnimationPtr clip = animation.getSkeletalAnimation()) {
        out.addObject(u"skeletalAnimation", [&] {
            out.addText(u"name", clip->name);
            out.addText(u"source", getPortablePath(clip->source));
        });
    } else {
        // An animation whose clip was not found has none in memory. What the reader noted under
        // this animation's address goes back in, so that saving doesn't lose the reference.
        out.addMembers(missingFiles.valuesOf(&animation));
    }
}

void SceneWriter::writePostProcessData(const PostProcessChain& chain)
{
    writeObjects(out, u"postprocesses", chain.getPostProcesses(),
                 [&](const PostProcessPtr& effect) { writePostProcess(*effect); });
}

void SceneWriter::writePostProcess(const PostProcess& effect)
{
    out.addText(u"name", effect.getName());
    out.addObject(u"properties", [&] {
        for (const PropertyPtr& property : effect.getProperties()) {
            const QVariant value = property->getValue();
            // Texture paths need writePath for its fallback. An effect's texture may lie outside
            // the world's folder, hence the portable path. Other values take the JSON type that
            // fits their variant.
            if (property->type == PropertyType::Texture)
                writePath(&effect, property->name, getPortablePath(value.toString()));
            else
                out.addValue(property->name, QJsonValue::fromVariant(value));
        }
    });
}

// The owner's address is the key under which the reader noted the path. If nothing was noted for
// this key either, an empty text is written, so the key is there in any case.
void SceneWriter::writePath(const void* owner, const QString& key, const QString& path)
{
    out.addText(key, path.isEmpty() ? missingFiles.valuesOf(owner).value(key).toString() : path);
}

QString SceneWriter::getPortablePath(const QString& path) const
{
    // The path is cleaned for the test, so that "/w/a/../b.png" isn't taken for a file in "/w/a".
    // With that folder, "/w/a/walk.fbx" becomes relative, and "/models/walk.fbx" stays as it is.
    return isWithin(QDir::cleanPath(path), folder.absolutePath()) ? getRelativePath(path) : path;
}
