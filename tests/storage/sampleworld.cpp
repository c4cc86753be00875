/*
 * Builds a world that uses many features of a scene, reads and writes worlds through SceneReader
 * and SceneWriter, and puts a world into lines of text that can be compared. World::sample writes
 * its images, model and shader into the folder before it builds the nodes that refer to them.
 * World::open keeps the reader's list of missing files, and World::save hands it on to the writer.
 * World::describe walks the scene, the effects and the editor's data with a Description, which
 * cuts the folder out of its lines, so that worlds in different folders can give the same text.
 */
#include "storage/sampleworld.h"

#include "animation/animation.h"
#include "core/projectassets.h"
#include "graphics/mesh.h"
#include "graphics/texture2d.h"
#include "io/materialfactory.h"
#include "io/scenedocument.h"
#include "io/scenereader.h"
#include "io/scenewriter.h"
#include "materials/custommaterial.h"
#include "postprocesses/postprocesschain.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"
#include "support/files.h"

#include <QDebug>

using namespace ovra;

namespace test {
namespace {

QString writeImage(const QString& path)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // writeFile runs first, as an argument, with empty content; the image then replaces that file,
    // in the format that the path's suffix names.
    image.save(writeFile(path, {}));
    return path;
}

AnimationPtr keyedAnimation()
{
    const auto animation = AnimationPtr::create("Flicker");
    animation->setLooping(false);
    const auto add = [&](std::unique_ptr<PropertyAnim> anim, const char* name) {
        anim->setName(name);
        // Starts again for each property. The first curve gets 0.125 at time 0 and 0.25 at time
        // 2.5, a second one 0.25 and 0.5, so curves that change places show. The steps are exact
        // in binary.
        float value = 0;
        for (const SubPropertyKeyFrame& curve : anim->getKeyFrames()) {
            // The key added second is then overwritten whole through the pointer that addKey
            // gives. Its two sides have different tangents and slopes, so a mix-up of left and
            // right shows.
            curve.keyFrame->addKey(value += 0.125f, 0);
            *curve.keyFrame->addKey(0, 2.5) = {
                value * 2, 2.5, TangentType::Linear, TangentType::Constant,
                -1,        3,   HandleMode::Broken};
        }
        animation->addPropertyAnim(std::move(anim));
    };
    add(std::make_unique<FloatPropertyAnim>(), "intensity");
    add(std::make_unique<Vector3DPropertyAnim>(), "position");
    add(std::make_unique<ColorPropertyAnim>(), "lightColor");
    return animation;
}

SceneNodePtr sampleLight()
{
    const LightNodePtr light = LightNode::create();
    light->lightType = LightType::Spot;
    light->lightColor = QColor(1, 2, 3, 4);
    light->intensity = 0.3f;
    light->distance = 17;
    light->spotCutOff = 12;
    light->spotCutOffSoftness = 5;
    light->addAnimation(AnimationPtr::create("Empty"));
    light->setAnimation(keyedAnimation());
    // The list gets the same object that is active, since addNode looks the active one up there by
    // pointer. "Empty" was added before it, so the active animation isn't simply the first.
    light->addAnimation(light->getAnimation());
    return light;
}

SceneNodePtr sampleEmitter(const QString& image)
{
    const ParticleSystemNodePtr emitter = ParticleSystemNode::create();
    emitter->texture = Texture2D::load(image);
    emitter->particlesPerSecond = 7;
    emitter->gravityComplement = 0.5f;
    emitter->dissipateInv = true;
    emitter->speed = 8;
    emitter->speedVariance = 2;
    emitter->speedFactor = 0.25f;
    emitter->lifeLength = 4;
    emitter->lifeVariance = 2;
    emitter->lifeFactor = 0.5f;
    emitter->particleScale = 2;
    emitter->scaleVariance = 1.5f;
    emitter->scaleFactor = 0.75f;
    return emitter;
}

SceneNodePtr sampleCube(const CustomMaterialPtr& material, const QVariantMap& values)
{
    for (auto value = values.begin(); value != values.end(); ++value)
        material->setValue(value.key(), *value);
    const MeshNodePtr cube = MeshNode::create();
    // This mesh comes from the program's resources while the rig lies in the world's folder, so
    // the sample holds both kinds of path.
    cube->loadMesh(":/content/primitives/cube.obj");
    cube->setMaterial(material);
    cube->setFaceCullingMode(CullMode::FrontAndBack);
    cube->pickable = false;
    return cube;
}

PostProcessChainPtr sampleChain(const QString& image)
{
    const PostProcessChainPtr chain = PostProcessChain::create();
    for (const char* name :
         {"greyscale", "bloom", "color_overlay", "radial_blur", "ssao", "fxaa"}) {
        const PostProcessPtr effect = createPostProcess(name);
        for (const PropertyPtr& property : effect->getProperties()) {
            // The value is chosen by type: a Float becomes 0.375, for example. A type that isn't
            // in this map would give an invalid QVariant.
            const QMap<PropertyType, QVariant> values{{PropertyType::Int, 2},
                                                      {PropertyType::Float, 0.375},
                                                      {PropertyType::Color, QColor(9, 80, 200)},
                                                      {PropertyType::Texture, image}};
            property->setValue(values[property->type]);
            effect->setProperty(property.data());
        }
        chain->addPostProcess(effect);
    }
    return chain;
}

class Description
{
public:
    explicit Description(const QString& folder) : folder(folder) {}

    template <typename... Values>
    void add(const Values&... values)
    {
        QString line;
        (QDebug(&line) << ... << values);
        // The temporary QDebug ends with the statement above, so the line is complete here. For
        // the folder "/w", "/w/Textures/a.png" becomes "Textures/a.png".
        lines.append(line.remove(folder + '/'));
    }

    /// Rounded, and the same for a quaternion and its negative.
    void addRotation(const QQuaternion& rotation)
    {
        // A quaternion and its negative turn a vector alike, and rounding hides most small errors
        // of conversion. The three components differ, so exchanged axes show: no rotation gives
        // 10, 20, 30.
        const QVector3D turned = rotation * QVector3D(10, 20, 30);
        add("turns", qRound(turned.x()), qRound(turned.y()), qRound(turned.z()));
    }

    void addProperties(const PropertyList& properties)
    {
        for (const PropertyPtr& property : properties)
            add(property->name, property->getValue().toString());
    }

    void addAnimation(const Animation& animation)
    {
        add(animation.getName(), animation.getLength(), animation.getLooping());
        for (const auto& [name, anim] : animation.getPropertyAnims()) {
            for (const SubPropertyKeyFrame& curve : anim->getKeyFrames()) {
                // One line for each key, so a lost key shortens the text; a curve without keys
                // leaves no trace.
                for (const auto& key : curve.keyFrame->keys) {
                    add(name, curve.name, key->time, key->value, key->leftSlope, key->rightSlope,
                        int(key->leftTangentType), int(key->rightTangentType),
                        int(key->handleMode));
                }
            }
        }
        if (const SkeletalAnimationPtr clip = animation.getSkeletalAnimation())
            add(clip->name, clip->source, clip->boneChannels.keys());
    }

    void addMesh(const MeshNode& node)
    {
        add(node.meshPath, node.meshIndex, node.pickable, int(node.getFaceCullingMode()));
        if (const MeshPtr& mesh = node.getMesh())
            add(mesh->boundingSphere.radius, mesh->hasSkeleton());
        const auto material = node.getMaterial().staticCast<CustomMaterial>();
        // The property's text is only a path. This tells whether the material really has a texture
        // for it.
        add(material->getName(), !material->getTexture("u_diffuseTexture").isNull());
        addProperties(material->getProperties());
    }

    void addNode(const SceneNodePtr& node)
    {
        // The lines are a flat list, parent before children; the number of children is what keeps
        // the shape of the tree in it.
        add(node->getName(), int(node->getSceneNodeType()), node->isAttached(), node->pos,
            node->scale, node->getChildren().size());
        addRotation(node->rot);
        add("active", node->getAnimations().indexOf(node->getAnimation()));
        for (const AnimationPtr& animation : node->getAnimations())
            addAnimation(*animation);

        if (const auto mesh = node.dynamicCast<MeshNode>())
            addMesh(*mesh);
        if (const auto viewer = node.dynamicCast<ViewerNode>())
            add(viewer->getViewScale());
        if (const auto light = node.dynamicCast<LightNode>()) {
            add(int(light->lightType), light->lightColor, light->intensity, light->distance,
                light->spotCutOff, light->spotCutOffSoftness);
        }
        if (const auto e = node.dynamicCast<ParticleSystemNode>()) {
            add(e->texture ? e->texture->source : "none", e->particlesPerSecond,
                e->gravityComplement, e->randomRotation, e->dissipate, e->dissipateInv,
                e->getBlendMode(), e->speed, e->speedVariance, e->speedFactor, e->lifeLength,
                e->lifeVariance, e->lifeFactor, e->particleScale, e->scaleVariance, e->scaleFactor);
        }
        for (const SceneNodePtr& child : node->getChildren())
            addNode(child);
    }

    const QString folder;
    QStringList lines;
};

} // namespace

World World::sample(const QString& folder)
{
    // A space and a letter outside ASCII, so such paths must survive being written and read again.
    const QString image = writeImage(folder + "/Textures/rød sten.png");
    const QString rig = writeFile(folder + "/Models/rig.fbx",
                                  readFile(testModel("FBX/animation_with_skeleton.fbx")));
    // The file is named unlike the name inside it, and with a dot of its own. createNamedMaterial
    // below asks for "Own.v2", the file's name without its last suffix; cut at the first dot it
    // would be "Own". One uniform is called "name", like a key of the definition itself.
    writeFile(folder + "/Shaders/Own.v2.shader",
              R"({"name": "Not the file's name", "vertex_shader": ":/assets/shaders/surface.vert",
                  "fragment_shader": ":/assets/shaders/standard.frag", "uniforms": [
                  {"name": "glow", "uniform": "u_glow", "type": "float"},
                  {"name": "name", "uniform": "u_name", "type": "bool"}]})");
    loadProjectAssetsNow(folder);

    const ScenePtr scene = Scene::create();
    // Each path points into the scene, so the assignment sets the face there. loadSkyBox comes
    // after the loop because it needs the paths of the faces.
    for (const auto& [face, path] : skyBoxFaces(*scene))
        *path = writeImage(folder + "/Textures/" + face + ".png");
    scene->loadSkyBox();
    scene->setSkyColor({10, 20, 30});
    scene->setAmbientColor({40, 50, 60});
    scene->fogColor = {70, 80, 90};
    scene->fogStart = 3.5f;
    scene->fogEnd = 44;
    scene->fogEnabled = scene->shadowEnabled = false;
    scene->rootNode->setName("Stage");
    scene->rootNode->addAnimation(keyedAnimation());

    const SceneNodePtr group = SceneNode::create();
    group->setName("Gruppe 世界");
    // The scale mirrors one axis and flattens another. Such a matrix can't be inverted, so a
    // child's own transform can't be worked out again from its global one.
    group->setTransform({{1.1f, -2, 3}, QQuaternion::fromEulerAngles(20, -130, 75), {-1, 2, 0}});
    scene->rootNode->addChild(group, false);

    const ViewerNodePtr viewer = ViewerNode::create();
    viewer->setViewScale(2);
    viewer->setLocalScale({3, 3, 3});
    viewer->setAttached(true);
    const ParticleSystemNodePtr bareEmitter = ParticleSystemNode::create();
    bareEmitter->texture.clear();

    const QList<SceneNodePtr> nodes{
        viewer,
        sampleLight(),
        sampleEmitter(image),
        bareEmitter,
        sampleCube(createDefaultMaterial(), {{"diffuseTexture", image},
                                             {"normalTexture", ":/content/textures/tile.png"},
                                             {"diffuseColor", QColor(1, 128, 255)},
                                             {"useAlpha", true},
                                             {"shininess", 33.3}}),
        sampleCube(createNamedMaterial("Own.v2"), {{"glow", 0.7}}),
        MeshNode::loadModel(rig, createImportedMaterial),
        MeshNode::loadModel(rig, createImportedMaterial)};
    for (const SceneNodePtr& node : nodes)
        group->addChild(node, false);

    const auto camera = CameraNodePtr::create();
    camera->fov = 60;
    // At a pitch of -90 Euler angles stop being unique, so the rotation is better compared by its
    // effect on a vector, as addRotation does.
    camera->setTransform({{0, 5, 14}, QQuaternion::fromEulerAngles(-90, 40, 0)});
    return {scene, sampleChain(image), {camera, 12, true}};
}

World World::open(const QString& folder, const QJsonObject& document)
{
    loadProjectAssetsNow(folder);
    const PostProcessChainPtr chain = PostProcessChain::create();
    // Removes whatever a new chain starts with, so that the effects described are those of the
    // document.
    chain->clearPostProcesses();
    std::optional<EditorData> editor;
    SceneReader reader;
    const ScenePtr scene = reader.readScene(folder, document, chain, &editor);
    return {scene, chain, editor.value_or(EditorData()), reader.getMissingFiles()};
}

QByteArray World::save(const QString& folder) const
{
    const Result<QByteArray> bytes =
        SceneWriter(missingFiles).getSceneData(folder, scene, chain, &editor);
    // A failure to write shows only as an empty array, so a caller has to check for that.
    return bytes ? *bytes : QByteArray();
}

QStringList World::describe(const QString& folder) const
{
    // The folder has to be the world's own, or its paths stay in the text.
    Description text(folder);
    text.add(scene->skyBoxFront, scene->skyBoxBack, scene->skyBoxTop, scene->skyBoxBottom,
             scene->skyBoxLeft, scene->skyBoxRight, !scene->skyTexture.isNull());
    text.add(scene->skyColor, scene->ambientColor, scene->fogColor, scene->fogStart, scene->fogEnd,
             scene->fogEnabled, scene->shadowEnabled);
    text.addNode(scene->rootNode);

    for (const PostProcessPtr& effect : chain->getPostProcesses()) {
        text.add(effect->getName());
        text.addProperties(effect->getProperties());
    }
    // Needs a world whose editor camera is set.
    const CameraNode& camera = *editor.editorCamera;
    text.add(editor.distanceFromPivot, editor.showLightWires, camera.fov, camera.nearClip,
             camera.farClip, camera.pos);
    text.addRotation(camera.rot);
    return text.lines;
}

} // namespace test
