/*
 * Turns a stored document into a live scene, and on request reads the editor's view and the
 * effects too. The node tree is built from the top down, and each node's part of the document is
 * taken out as it is used. Along the way, models and material definitions are shared between the
 * nodes that name them. Values whose files can't be found go to missingFiles under the object they
 * belong to. Missing or mistyped values mostly fall back to defaults, so that an incomplete
 * document still gives a scene.
 */
#include "io/scenereader.h"

#include "animation/animation.h"
#include "graphics/texture2d.h"
#include "io/materialfactory.h"
#include "io/scenedocument.h"
#include "materials/custommaterial.h"
#include "postprocesses/postprocesschain.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"

#include <QJsonArray>

using namespace ovra;

namespace {

constexpr auto readFloat = AssetIOBase::readFloat;

QQuaternion readRotation(const QJsonValue& stored)
{
    // Qt takes the three angles in degrees, as pitch, yaw and roll.
    return QQuaternion::fromEulerAngles(AssetIOBase::readVector3(stored.toObject()));
}

Transform readSceneNodeTransform(const QJsonObject& object)
{
    const QJsonObject scale = object[u"scale"].toObject();
    // A node stored without a scale must get 1 on each axis, not whatever an empty object reads
    // as.
    return {AssetIOBase::readVector3(object[u"pos"].toObject()), readRotation(object[u"rot"]),
            scale.isEmpty() ? QVector3D(1, 1, 1) : AssetIOBase::readVector3(scale)};
}

SceneNodePtr createViewer(const QJsonObject& object)
{
    const ViewerNodePtr viewer = ViewerNode::create();
    viewer->setViewScale(readFloat(object[u"viewScale"], 1));
    return viewer;
}

SceneNodePtr createLight(const QJsonObject& object)
{
    const LightNodePtr light = LightNode::create();
    // The type has to be known before the icon is chosen below. An unknown text gives a point
    // light, and so the bulb.
    light->lightType = codeOf(lightTypeNames, object[u"lightType"].toString());
    light->intensity = readFloat(object[u"intensity"], 1);
    light->distance = readFloat(object[u"distance"], 1);
    light->spotCutOff = readFloat(object[u"spotCutOff"], 30);
    light->spotCutOffSoftness = readFloat(object[u"spotCutOffSoftness"], 1);
    light->lightColor = AssetIOBase::readColor(object[u"color"].toObject());
    light->icon = Texture2D::loadShared(
        light->lightType == LightType::Directional ? ":/icons/light.png" : ":/icons/bulb.png");
    return light;
}

/// A variance as the share of its mean that the emitter's panel shows.
float shareOf(float variance, float mean)
{
    // A variance of 1 around a mean of 4 gives 0.25, and one of 6 is cut to 1. A mean of 0 gives 0
    // instead of a division by zero.
    return mean != 0 ? std::clamp(variance / mean, 0.0f, 1.0f) : 0;
}

void readKeys(const QJsonArray& keys, FloatKeyFrame& curve)
{
    for (const QJsonValue stored : keys) {
        const QJsonObject object = stored.toObject();
        // Each key has its own allocation, so this reference doesn't depend on where the vector
        // keeps its elements.
        FloatKey& key = *curve.keys.emplace_back(std::make_unique<FloatKey>());
        key.time = AssetIOBase::readNumber(object[u"time"]);
        key.value = readFloat(object[u"value"], 0);
        key.leftSlope = readFloat(object[u"leftSlope"], 0);
        key.rightSlope = readFloat(object[u"rightSlope"], 0);
        key.leftTangentType = codeOf(tangentTypeNames, object[u"leftTangentType"].toString());
        key.rightTangentType = codeOf(tangentTypeNames, object[u"rightTangentType"].toString());
        key.handleMode = codeOf(handleModeNames, object[u"handleMode"].toString());
    }
    // The stored order isn't relied on. Sorting once after the loop is enough, as nothing looks at
    // the curve before that.
    curve.sortKeys();
}

std::unique_ptr<PropertyAnim> createPropertyAnim(const QString& type)
{
    if (type == "float")
        return std::make_unique<FloatPropertyAnim>();
    if (type == "vector3")
        return std::make_unique<Vector3DPropertyAnim>();
    // Any other text, a missing one included, is read as a colour.
    return std::make_unique<ColorPropertyAnim>();
}

std::unique_ptr<PropertyAnim> readPropertyAnim(const QJsonObject& object)
{
    std::unique_ptr<PropertyAnim> propertyAnim = createPropertyAnim(object[u"type"].toString());
    propertyAnim->setName(object[u"name"].toString());

    const QJsonArray curves = object[u"keyFrames"].toArray();
    // The property's type decides how many curves there are, not the document. Surplus stored
    // curves are ignored, and where one is missing, at() gives an undefined value, which reads as
    // a curve without keys.
    for (int i = 0; FloatKeyFrame* curve = propertyAnim->getKeyFrameByIndex(i); ++i)
        readKeys(curves.at(i)[u"keys"].toArray(), *curve);
    return propertyAnim;
}

std::optional<EditorData> readEditorData(const QJsonValue& editor)
{
    // Without an editor entry the caller gets nothing at all, but an empty one gives a camera with
    // the defaults below.
    if (editor.isUndefined() || editor.isNull())
        return {};

    const QJsonValue view = editor[u"camera"];
    const auto camera = CameraNodePtr::create();
    camera->fov = readFloat(view[u"angle"], 45);
    camera->nearClip = readFloat(view[u"nearClip"], 1);
    camera->farClip = readFloat(view[u"farClip"], 100);
    camera->setLocalPos(AssetIOBase::readVector3(view[u"pos"].toObject()));
    camera->setLocalRot(readRotation(view[u"rot"]));
    return EditorData{camera, readFloat(view[u"distanceFromPivot"], 5),
                      editor[u"showLightWires"].toBool()};
}

/// Adding the properties one by one measures the whole clip each time, and a node has only a few.
constexpr int maxAnimatedProperties = 256;

/// Takes the array out of its object, and hands its objects to `use` one by one. Each leaves the
/// array first, so that whatever nothing else holds is freed once it is used: a large world and
/// the whole of its decoded document would otherwise take their room at once.
template <typename Use>
void takeEach(QJsonObject& object, QStringView key, Use use)
{
    // Taking the array, rather than reading it, leaves this function as its holder. A mere copy
    // would share its data with the object and keep the elements alive.
    QJsonArray array = object.take(key).toArray();
    for (int i = 0; i < array.size(); ++i) {
        QJsonObject element = array.at(i).toObject();
        // The entry is overwritten, not removed, so the indices stay right and the rest of the
        // array needn't be moved for each element.
        array[i] = QJsonValue();
        use(element);
    }
}

/// Nine numbers, row by row; anything else is taken for none.
QMatrix3x3 readShear(const QJsonValue& stored)
{
    const QJsonArray values = stored.toArray();
    // A new QMatrix3x3 is the identity, which stands for no shear.
    QMatrix3x3 shear;
    if (values.size() != 9)
        return shear;
    for (int i = 0; i < 9; ++i) {
        if (!values[i].isDouble())
            return {};
        // The sixth number, i = 5, goes to row 1, column 2. If a later entry isn't a number, the
        // half-filled matrix is dropped for a new identity.
        shear(i / 3, i % 3) = float(values[i].toDouble());
    }
    return shear;
}

} // namespace

ScenePtr SceneReader::readScene(const QString& projectPath, const QByteArray& bytes,
                                const PostProcessChainPtr& chain,
                                std::optional<EditorData>* editorData)
{
    Result<QJsonObject> document = decodeSceneDocument(bytes);
    // Bytes that can't be decoded are read as an empty document, so the caller still gets a scene,
    // with default values and no stored nodes. The reason for the failure isn't passed on.
    return readScene(projectPath, document ? std::move(*document) : QJsonObject(), chain,
                     editorData);
}

ScenePtr SceneReader::readScene(const QString& projectPath, QJsonObject document,
                                const PostProcessChainPtr& chain,
                                std::optional<EditorData>* editorData)
{
    // This comes first, since the relative paths read below are resolved against the world's
    // folder.
    folder = QDir(projectPath);
    // Both objects are taken out of their parents, not copied. Otherwise the document would go on
    // holding the tree that takeEach is meant to free piece by piece.
    QJsonObject stored = document.take(u"scene").toObject();
    QJsonObject root = stored.take(u"rootNode").toObject();
    const ScenePtr scene = readSceneObject(stored, root);
    // This waits until the whole tree and its animations are in place.
    scene->rootNode->applyDefaultPose();

    // Either pointer may be null when the caller wants only the scene.
    if (editorData)
        *editorData = readEditorData(document[u"editor"]);
    if (chain)
        readPostProcessData(document, *chain);
    return scene;
}

ScenePtr SceneReader::readSceneObject(const QJsonObject& object, QJsonObject& root)
{
    const ScenePtr scene = Scene::create();

    bool hasSkyBox = false;
    for (const auto& [face, path] : skyBoxFaces(*scene)) {
        *path = readPath(scene, face, object[u"skyBox"][face]);
        hasSkyBox |= !path->isEmpty();
    }
    // One face with a path is enough, but loading waits until the loop has set them all.
    if (hasSkyBox)
        scene->loadSkyBox();

    scene->setSkyColor(readColor(object[u"skyColor"].toObject()));
    scene->setAmbientColor(readColor(object[u"ambientColor"].toObject()));
    scene->fogColor = readColor(object[u"fogColor"].toObject());
    scene->fogStart = readFloat(object[u"fogStart"], 100);
    scene->fogEnd = readFloat(object[u"fogEnd"], 120);
    // Fog and shadows are on unless the document says otherwise.
    scene->fogEnabled = object[u"fogEnabled"].toBool(true);
    scene->shadowEnabled = object[u"shadowEnabled"].toBool(true);

    // The root is the scene's own, but the user may have renamed or keyed it.
    scene->rootNode->setName(root.value(u"name").toString(scene->rootNode->getName()));
    // The root doesn't go through createSceneNode, so its animations are read here. Its stored
    // type and transform aren't looked at.
    readAnimationData(root, *scene->rootNode);
    takeEach(root, u"children",
             [&](QJsonObject& child) { scene->rootNode->addChild(createSceneNode(child), false); });
    return scene;
}

SceneNodePtr SceneReader::createSceneNode(QJsonObject& object)
{
    // The type decides what is made, and what follows is common to all types. The children come
    // last: each is built with its whole subtree before it is added here.
    const SceneNodePtr node = createNodeOfType(object);
    node->setName(object.value(u"name").toString());
    node->setAttached(object.value(u"attached").toBool());
    node->setTransform(readSceneNodeTransform(object));
    readAnimationData(object, *node);
    takeEach(object, u"children",
             [&](QJsonObject& child) { node->addChild(createSceneNode(child), false); });
    return node;
}

SceneNodePtr SceneReader::createNodeOfType(const QJsonObject& object)
{
    // A node of unknown type reads as an empty one, so it keeps its name, its transform and its
    // children.
    switch (codeOf(nodeTypeNames, object[u"type"].toString())) {
    case SceneNodeType::ParticleSystem:
        return createParticleSystem(object);
    case SceneNodeType::Mesh:
        return createMesh(object);
    case SceneNodeType::Light:
        return createLight(object);
    case SceneNodeType::Viewer:
        return createViewer(object);
    case SceneNodeType::Empty:
        break;
    }
    return SceneNode::create();
}

SceneNodePtr SceneReader::createParticleSystem(const QJsonObject& object)
{
    const ParticleSystemNodePtr node = ParticleSystemNode::create();
    node->particlesPerSecond = readFloat(object[u"particlesPerSecond"], 1);
    node->dissipate = object[u"dissipate"].toBool();
    node->dissipateInv = object[u"dissipateInv"].toBool();
    node->randomRotation = object[u"randomRotation"].toBool();
    node->gravityComplement = readFloat(object[u"gravityComplement"], 1);
    node->setBlendMode(object[u"blendMode"].toBool());
    node->texture = Texture2D::loadShared(getAbsolutePath(object[u"texture"].toString()));
    // If no texture was stored, the value is undefined, and inserting that into a QJsonObject
    // leaves no key behind. So only a stored texture that failed to load is noted.
    if (!node->texture)
        missingFiles.remember(node, "texture", object[u"texture"]);

    node->speed = readFloat(object[u"speed"], 1);
    node->speedVariance = readFloat(object[u"speedVariance"]);
    // The document holds no factors. Each is worked out from the variance and the mean, so both
    // must have been read before it.
    node->speedFactor = shareOf(node->speedVariance, node->speed);
    node->lifeLength = readFloat(object[u"lifeLength"], 1);
    node->lifeVariance = readFloat(object[u"lifeVariance"]);
    node->lifeFactor = shareOf(node->lifeVariance, node->lifeLength);
    node->particleScale = readFloat(object[u"particleScale"], 1);
    node->scaleVariance = readFloat(object[u"scaleVariance"]);
    node->scaleFactor = shareOf(node->scaleVariance, node->particleScale);
    return node;
}

SceneNodePtr SceneReader::createMesh(const QJsonObject& object)
{
    const MeshNodePtr node = MeshNode::create();
    const QString path = object[u"mesh"].toString();
    if (!path.isEmpty()) {
        const int index = object[u"meshIndex"].toInt();
        // A mesh compiled into the program is loaded by its path alone, without the shear and not
        // through the model cache.
        if (path.startsWith(':')) {
            node->loadMesh(path);
        } else {
            // The node keeps the same shear that is baked into its mesh, so the two agree.
            node->meshShear = readShear(object[u"meshShear"]);
            node->setMesh(models.getMesh(getAbsolutePath(path), index, node->meshShear));
        }

        // As stored, so that the next save keeps it even while the file is missing. Nodes of one
        // file share the text.
        node->meshPath = *meshPaths.insert(path);
        node->meshIndex = index;
        node->pickable = object[u"pickable"].toBool(true);
    }
    node->setMaterial(readMaterial(object[u"material"]));
    // A missing mode means "back", but a text that isn't in the table means "none", the table's
    // first entry.
    node->setFaceCullingMode(codeOf(cullModeNames, object[u"faceCullingMode"].toString("back")));
    return node;
}

CustomMaterialPtr SceneReader::readMaterial(const QJsonValue& stored)
{
    // With nothing stored there is no definition to look for, so the material stays blank.
    if (stored.isUndefined() || stored.isNull())
        return CustomMaterial::create();

    const QJsonObject values = stored.toObject();
    const QString name = values[u"name"].toString();
    // The first node to use a name creates the material for it, and later ones find it here, so a
    // definition is read once however many nodes use it. A definition that wasn't found is
    // remembered too.
    CustomMaterialPtr& asDefined = definedMaterials[name];
    if (!asDefined)
        asDefined = createNamedMaterial(name);

    // It shares its definition's properties, and gets its own copies only of those it changes.
    const CustomMaterialPtr material = asDefined->duplicate();
    // The list is held by value, because setValue in the loop can swap the material's shared
    // properties for its own copies.
    const PropertyList defined = material->sharedProperties();
    for (const PropertyPtr& property : defined) {
        const QJsonValue value = values[property->name];
        // In the stored object, "name" is the name of the definition, so a property called that
        // must not take it as its value.
        if (!value.isUndefined() && property->name != u"name")
            material->setValue(property->name, readPropertyValue(material, *property, value));
    }

    // Its definition is missing, or in the middle of being edited.
    if (defined.isEmpty()) {
        // Without properties there is nothing to set the values on. All of them are noted, the
        // name among them, so that they aren't lost with the next save.
        for (auto value = values.begin(); value != values.end(); ++value)
            missingFiles.remember(material, value.key(), *value);
    }
    return material;
}

void SceneReader::readAnimationData(const QJsonObject& object, SceneNode& node)
{
    for (const QJsonValue stored : object[u"animations"].toArray())
        node.addAnimation(readAnimation(stored.toObject()));
    // The stored number is an index into the list just filled, so the animations must be added
    // first. Without one, -1 lies outside the list and value() gives null, which means no active
    // animation.
    node.setAnimation(node.getAnimations().value(object[u"activeAnimation"].toInt(-1)));
}

AnimationPtr SceneReader::readAnimation(const QJsonObject& object)
{
    const auto animation = AnimationPtr::create(object[u"name"].toString());
    animation->setLength(readFloat(object[u"length"]));
    animation->setLooping(object[u"loop"].toBool());

    const QJsonArray properties = object[u"properties"].toArray();
    // Properties beyond the limit are left out, and the rest of the animation is still read.
    for (int i = 0; i < std::min(properties.size(), maxAnimatedProperties); ++i)
        animation->addPropertyAnim(readPropertyAnim(properties.at(i).toObject()));

    const QJsonValue skeletal = object[u"skeletalAnimation"];
    if (!skeletal.isUndefined()) {
        // The source is kept as stored, possibly relative, while the absolute path serves only to
        // look up the clip.
        const QString source = skeletal[u"source"].toString();
        const SkeletalAnimationPtr clip =
            models.getSkeletalAnimation(getAbsolutePath(source), skeletal[u"name"].toString());
        if (clip)
            clip->source = source;
        else
            missingFiles.remember(animation, "skeletalAnimation", skeletal);
        // This is null when the clip wasn't found. The animation then still has its properties,
        // and the stored reference is in missingFiles.
        animation->setSkeletalAnimation(clip);
    }
    return animation;
}

void SceneReader::readPostProcessData(const QJsonObject& document, PostProcessChain& chain)
{
    for (const QJsonValue stored : document[u"postprocesses"].toArray()) {
        // Effects join the chain in their stored order. One that can't be created is skipped, and
        // the next takes its place.
        if (const PostProcessPtr effect = readPostProcess(stored.toObject()))
            chain.addPostProcess(effect);
    }
}

PostProcessPtr SceneReader::readPostProcess(const QJsonObject& object)
{
    const PostProcessPtr effect = createPostProcess(object[u"name"].toString());
    if (!effect)
        return {};

    for (const PropertyPtr& property : effect->getProperties()) {
        // The effect's own properties lead the search, so stored keys that it doesn't have are
        // ignored, and properties that weren't stored keep their values.
        const QJsonValue value = object[u"properties"][property->name];
        if (!value.isUndefined()) {
            property->setValue(readPropertyValue(effect, *property, value));
            // The new value is in the property object so far, and this hands it to the effect
            // itself.
            effect->setProperty(property.data());
        }
    }
    return effect;
}

template <typename Owner>
QString SceneReader::readPath(const Owner& owner, const QString& key, const QJsonValue& stored)
{
    const QString path = getAbsolutePath(stored.toString());
    // An empty result for a text that isn't empty means that the file wasn't found. A value that
    // was empty from the start, or is no text, isn't noted.
    if (path.isEmpty() && !stored.toString().isEmpty())
        missingFiles.remember(owner, key, stored);
    return path;
}

template <typename Owner>
QVariant SceneReader::readPropertyValue(const Owner& owner, const Property& property,
                                        const QJsonValue& stored)
{
    // The present value is the fallback for a stored one of the wrong type. For an Int property,
    // toInt also refuses fractions, so a stored 2.5 changes nothing.
    const QVariant current = property.getValue();
    switch (property.type) {
    case PropertyType::Bool:
        return stored.toBool(current.toBool());
    case PropertyType::Int:
        return stored.toInt(current.toInt());
    case PropertyType::Float:
        return readFloat(stored, current.toFloat());
    case PropertyType::Color:
        // Only the type is checked here: a text that names no colour still replaces the present
        // one, with an invalid QColor.
        return stored.isString() ? QColor(stored.toString()) : current;
    case PropertyType::Texture:
        return readPath(owner, property.name, stored);
    default:
        return stored.toVariant();
    }
}
