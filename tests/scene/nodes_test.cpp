/*
 * Checks the scene graph by building small trees under the root of a fresh scene and reading back
 * what the nodes and the scene report. The helpers attach nodes, load cubes and write clips whose
 * value equals the time, so expected numbers can be worked out by hand. A test then steps the
 * scene with an update or an animation time before it reads transforms, render lists, hits or
 * particles. The scene and root are replaced before each test, while the GL context lasts as long
 * as the test object.
 */
#include "animation/animation.h"
#include "animation/property.h"
#include "graphics/mesh.h"
#include "materials/colormaterial.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"
#include "support/compare.h"
#include "support/glcontext.h"
#include "support/testmain.h"

using namespace ovra;

namespace {

// The position is relative to the parent, since passing false to addChild doesn't preserve the
// place in the world.
template <typename Node>
QSharedPointer<Node> addTo(const SceneNodePtr& parent, const QVector3D& pos = {})
{
    const auto node = Node::create();
    node->setLocalPos(pos);
    parent->addChild(node, false);
    return node;
}

// The cube's corners lie at 1 and -1 on each axis, which the expected bounds and hits below rely
// on.
MeshNodePtr addCube(const SceneNodePtr& parent, const QVector3D& pos = {})
{
    const MeshNodePtr cube = addTo<MeshNode>(parent, pos);
    cube->loadMesh(":/content/primitives/cube.obj");
    return cube;
}

/// Gives the node a looping clip in which every component of the property equals the time.
template <typename Curves>
void animate(const SceneNodePtr& node, const QString& property, float length)
{
    auto curves = std::make_unique<Curves>();
    curves->setName(property);
    for (const SubPropertyKeyFrame& curve : curves->getKeyFrames()) {
        curve.keyFrame->addKey(0, 0);
        curve.keyFrame->addKey(length, length);
    }
    // A clip that is already there is kept, so several calls can animate several properties of one
    // node.
    if (!node->hasAnimation())
        node->setAnimation(AnimationPtr::create("Clip"));
    node->getAnimation()->addPropertyAnim(std::move(curves));
}

} // namespace

class NodesTest : public QObject
{
    Q_OBJECT

    test::GlContext context;
    ScenePtr scene;
    // A second strong reference to the scene's root node, so a test that wants the tree gone must
    // clear this as well as the scene.
    SceneNodePtr root;

private slots:
    void init()
    {
        scene = Scene::create();
        root = scene->rootNode;
    }

    // The group is filled before it joins the scene, so the lists must pick up a whole subtree,
    // down to the emitter below the cube.
    void theSceneListsFollowTheTree()
    {
        const SceneNodePtr group = SceneNode::create();
        addTo<LightNode>(group);
        const MeshNodePtr cube = addCube(group);
        addTo<ParticleSystemNode>(cube);
        const auto counts = [&] {
            return QList{scene->lights.size(), scene->meshes.size(), scene->particleSystems.size()};
        };

        root->addChild(group, false);
        QCOMPARE(counts(), (QList{1, 1, 1}));
        QCOMPARE(cube->getScene(), scene);
        // Moving the group inside the scene without removing it first must not list its nodes
        // twice.
        addTo<SceneNode>(root)->addChild(group, false);
        QCOMPARE(counts(), (QList{1, 1, 1}));
        group->removeFromParent();
        QCOMPARE(counts(), (QList{0, 0, 0}));
        QVERIFY(!cube->getScene());
    }

    // With three viewers, the newest can be told from the next in line when the active one leaves.
    void theLastViewerTakesOverFromTheActiveOne()
    {
        const auto first = addTo<ViewerNode>(root);
        addTo<ViewerNode>(root);
        const auto last = addTo<ViewerNode>(root);
        QCOMPARE(scene->activeViewer, first);
        first->removeFromParent();
        QCOMPARE(scene->activeViewer, last);
    }

    void aNodeOutlivesItsParentAndScene()
    {
        // The group in between is held by the tree alone, so it goes with the root while the cube
        // lives on through this pointer. The sibling is held weakly and must vanish.
        const MeshNodePtr cube = addCube(addTo<SceneNode>(root));
        const QWeakPointer<SceneNode> sibling = addCube(root);
        root.clear();
        scene.clear();
        QVERIFY(!sibling);
        QVERIFY(!cube->getParent());
        QVERIFY(!cube->getScene());
    }

    void insertingNeverBreaksTheTree()
    {
        const auto a = addTo<SceneNode>(root), b = addTo<SceneNode>(root), c = addTo<SceneNode>(a);
        // A node can't go under itself, nor, in the next line, under its own descendant. Either
        // would make a cycle, so both calls must leave the tree as it was.
        a->addChild(a, true);
        c->addChild(a, true);
        QCOMPARE(root->getChildren(), (QList{a, b}));

        // An index past the end means the end, which gives b, a. Then c leaves a and goes in at 1,
        // which gives b, c, a.
        root->insertChild(99, a, false);
        root->insertChild(1, c, false);
        QCOMPARE(root->getChildren(), (QList{b, c, a}));
    }

    void aMovedNodeCanKeepItsPlaceInTheWorld()
    {
        const auto parent = addTo<SceneNode>(root);
        // The scale mirrors but has the same size on each axis, so the node's new local transform
        // can still be written as position, rotation and scale, without shear.
        parent->setTransform({{1, 2, 3}, QQuaternion::fromEulerAngles(10, 60, 0), {2, 2, -2}});
        const auto node = addTo<SceneNode>(root);
        node->setTransform({{4, 0, 0}, QQuaternion::fromEulerAngles(0, 60, 45), {3, 1, 2}});
        const QMatrix4x4 before = node->getGlobalTransform();

        parent->addChild(node, true);
        COMPARE_NEAR(node->getGlobalTransform(), before);

        // The parent hangs directly under the root, so 5 along y moves the node from (4, 0, 0) to
        // (4, 5, 0), whatever the parent's rotation and scale.
        parent->pos += {0, 5, 0};
        root->update(0);
        COMPARE_NEAR(node->getGlobalPosition(), QVector3D(4, 5, 0));
    }

    // The cube has two children, a light and another cube. A light's duplicate is null, so the
    // copy ends up with one child.
    void aDuplicateSharesMeshAndMaterialAndLeavesLightsOut()
    {
        const MeshNodePtr cube = addCube(root, {1, 2, 3});
        cube->setMaterial(QSharedPointer<ColorMaterial>::create());
        const auto light = addTo<LightNode>(cube);
        addCube(cube);

        const auto copy = cube->duplicate().staticCast<MeshNode>();
        QCOMPARE(copy->getName(), cube->getName());
        QVERIFY(copy->getNodeId() != cube->getNodeId());
        QCOMPARE(copy->pos, cube->pos);
        QCOMPARE(copy->getMesh(), cube->getMesh());
        QCOMPARE(copy->getMaterial(), cube->getMaterial());
        QCOMPARE(copy->getChildren().size(), 1);
        QVERIFY(!light->duplicate());
    }

    void onlyAClipWithContentWrapsTimeForTheChildren()
    {
        const auto child = addTo<SceneNode>(root);
        animate<Vector3DPropertyAnim>(child, "position", 10);

        // A clip without curves has no length to wrap by, so the child still gets time 5 in its
        // own ten-second clip.
        root->setAnimation(AnimationPtr::create("Empty"));
        scene->updateSceneAnimation(5);
        QCOMPARE(child->pos.x(), 5.0f);

        // This fills the clip set above. Its length of 2 wraps 5 to 1, and the child is then posed
        // at 1.
        animate<Vector3DPropertyAnim>(root, "scale", 2);
        scene->updateSceneAnimation(5);
        QCOMPARE(child->pos.x(), 1.0f);
    }

    void aLightPlaysItsOwnValuesAndItsTransform()
    {
        const auto light = addTo<LightNode>(root);
        animate<FloatPropertyAnim>(light, "intensity", 2);
        animate<ColorPropertyAnim>(light, "lightColor", 1);
        animate<Vector3DPropertyAnim>(light, "rotation", 2);

        // 4.5 wraps to 0.5 for lengths of both 2 and 1. As a colour channel, 0.5 of 255 is 127.5,
        // which is cut to 127, alpha included.
        scene->updateSceneAnimation(4.5f);
        QCOMPARE(light->getPropertyValue("intensity"), 0.5f);
        QCOMPARE(light->lightColor, QColor(127, 127, 127, 127));
        COMPARE_NEAR(light->getPropertyValue("rotation").value<QVector3D>(), QVector3D(.5, .5, .5));
        QCOMPARE(light->distance, 10.0f);
        QCOMPARE(light->getProperties().size(), 8);
    }

    // The sky and two visible cubes make three items. Only the first cube casts a shadow, as the
    // second has that turned off and the third is hidden.
    void anUpdateSubmitsWhatIsVisible()
    {
        const auto material = QSharedPointer<ColorMaterial>::create();
        addCube(root)->setMaterial(material);
        addCube(root)->castShadow = false;
        addCube(root)->visible = false;
        addTo<ParticleSystemNode>(root)->visible = false;
        addTo<ViewerNode>(root);
        // The cube holds the same material object, so changes made after it was assigned still
        // count. The overlay layer must sort this cube last, behind the sky and the plain cube.
        material->renderLayer = RenderLayer::Overlay;
        material->blendType = BlendType::Add;

        scene->update(0);
        scene->geometryRenderList.sort();
        const auto& items = scene->geometryRenderList.getItems();
        QCOMPARE(items.size(), 3u);
        QCOMPARE(items.front()->mesh, scene->skyMesh);
        QCOMPARE(items.back()->blendType, BlendType::Add);
        QCOMPARE(scene->shadowRenderList.getItems().size(), 1u);
    }

    void aRayHitsPickableMeshesInWorldSpace()
    {
        const MeshNodePtr stretched = addCube(root, {0, 0, -10});
        // The cube now spans 8 either way in x and 2 in z, so the ray at x 7.9 enters at z -8, and
        // the squared distance from its start is 64.
        stretched->setLocalScale({8, 1, 2});
        // This one lies on the ray and nearer its start, so only the flag keeps it out. The next
        // reaches just to x 1 and is missed.
        addCube(root, {7.9f, 0, -5})->pickable = false;
        addCube(root, {0, 0, -20});
        // A scale of zero can't be inverted, so a ray can't be brought into this node's space. The
        // node after it has no mesh at all. Neither may give a hit or disturb the others.
        addCube(root, {7.9f, 0, -30})->setLocalScale({});
        addTo<MeshNode>(root);
        root->update(0);

        QList<RayHit> hits;
        scene->rayCast({7.9f, 0.9f, 0}, {7.9f, 0.9f, -100}, hits);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].hitNode, stretched);
        COMPARE_NEAR(hits[0].hitPoint, QVector3D(7.9f, 0.9f, -8));
        COMPARE_NEAR(hits[0].distanceFromStartSqrd, 64.0f);
        COMPARE_NEAR(stretched->getWorldBoundingSphere().radius, 8 * std::sqrt(3.0f));
    }

    void worldBoundsHoldEveryCorner_data()
    {
        QTest::addColumn<QVector3D>("parentScale");
        QTest::addColumn<QQuaternion>("turn");
        QTest::addColumn<float>("radius");

        const QQuaternion none;
        const QQuaternion aslant = QQuaternion::fromAxisAndAngle(0, 1, 0, 45);
        // The cube reaches sqrt(3) from its centre.
        const float corner = std::sqrt(3.0f);
        QTest::newRow("plain") << QVector3D(1, 1, 1) << none << corner;
        QTest::newRow("turned") << QVector3D(1, 1, 1) << aslant << corner;
        QTest::newRow("stretched") << QVector3D(1, 1, 3) << none << 3 * corner;
        // The turned axes have length sqrt(5) after the stretch, which would give a radius of
        // about 3.87. Yet a corner turned onto z lies sqrt(19), about 4.36, from the centre. The
        // largest stretch, 3, times sqrt(3) gives 5.20 and holds it.
        QTest::newRow("stretched, then turned") << QVector3D(1, 1, 3) << aslant << 3 * corner;
        QTest::newRow("mirrored and sheared") << QVector3D(-2, 1, 1) << aslant << 2 * corner;
    }

    void worldBoundsHoldEveryCorner()
    {
        QFETCH(QVector3D, parentScale);
        QFETCH(QQuaternion, turn);
        QFETCH(float, radius);

        // A turn under a stretch shears the cube, which the lengths of its axes don't show.
        const SceneNodePtr parent = addTo<SceneNode>(root, {1, 2, 3});
        parent->setLocalScale(parentScale);
        const MeshNodePtr cube = addCube(parent);
        cube->setLocalRot(turn);
        root->update(0);

        const BoundingSphere sphere = cube->getWorldBoundingSphere();
        COMPARE_NEAR(sphere.radius, radius);
        for (const Triangle& triangle : cube->getMesh()->triMesh.triangles) {
            for (const QVector3D& point : {triangle.a, triangle.b, triangle.c}) {
                const QVector3D world = cube->globalTransform.map(point);
                // The margin allows for rounding in the mapped corners.
                QVERIFY2(world.distanceToPoint(sphere.pos) <= sphere.radius + 1e-4f,
                         qPrintable(QString("%1 %2 %3 lies outside")
                                        .arg(world.x())
                                        .arg(world.y())
                                        .arg(world.z())));
            }
        }
    }

    void aCameraLooksAtItsTarget()
    {
        // The second target is straight below the camera, where the view direction is parallel to
        // the y axis and a cross product of the two vanishes.
        for (const QVector3D& target : {QVector3D(0, 0.5f, 0), {1, -4, 5}}) {
            CameraNode camera;
            camera.setLocalPos({1, 1, 5});
            camera.lookAt(target);
            camera.update(0);
            // The pixel is the centre of a 200 by 100 view, so its ray must run along the view
            // direction.
            COMPARE_NEAR(camera.getPickingRay(200, 100, 100, 50),
                         (target - camera.pos).normalized());
        }
    }

    void particlesComeAtTheirRateAndKeepToTheirRanges()
    {
        const auto emitter = addTo<ParticleSystemNode>(root, {0, 5, 0});
        // The quarter turn takes the emitter's up axis to +x, which is why the velocity below is
        // expected along x.
        emitter->setLocalRot(QQuaternion::fromAxisAndAngle(0, 0, 1, -90));
        emitter->setLocalScale({2, 1, 1});
        emitter->speedVariance = 2;
        root->update(0);
        for (int i = 0; i < 1000; ++i)
            emitter->emitParticles(0.1f);

        // 2400 particles in 1000 steps are 2.4 a step. Dropping the fraction each time would leave
        // 2000, well outside the tolerance.
        COMPARE_NEAR(float(emitter->getParticles().size()), 2400.0f, 100.0f);
        for (const Particle& particle : emitter->getParticles()) {
            // Dividing by the scale undoes the stretch, so particles start on an ellipsoid. It is
            // stretched along the parent's x axis, not the emitter's turned one.
            COMPARE_NEAR(((particle.position - emitter->pos) / emitter->scale).length(), 1.0f);
            COMPARE_NEAR(particle.velocity, QVector3D(12, 0, 0), 2.001f);
            COMPARE_NEAR(particle.rotation, 180.0f, 180.0f);
        }
    }

    void particlesFallShrinkAndExpire()
    {
        const auto emitter = addTo<ParticleSystemNode>(root);
        // With no particles coming by themselves, the one spawned by hand stays at index 0.
        emitter->particlesPerSecond = 0;
        emitter->gravityComplement = 1;
        emitter->spawnParticle();

        root->update(0.25f);
        root->update(0.25f);
        // After half a second the starting speed of 12 has lost 25, so the particle is already
        // falling at 13.
        COMPARE_NEAR(emitter->getParticles().at(0).velocity, QVector3D(0, 12 - 25, 0));
        COMPARE_NEAR(emitter->getParticles().at(0).scale, 0.75f * 0.5f);
        emitter->dissipateInv = true;
        root->update(0.25f);
        COMPARE_NEAR(emitter->getParticles().at(0).scale, 0.75f);
        // The particle would now be 1.25 seconds old, past its life.
        root->update(0.5f);
        QVERIFY(emitter->getParticles().empty());

        // The rate asks for 1e11 particles in one step, more than a 32-bit int holds, so the cap
        // must apply before any conversion or loop relies on that number.
        emitter->particlesPerSecond = 1e12f;
        root->update(0.1f);
        QCOMPARE(emitter->getParticles().size(), ParticleSystemNode::maxParticles);
    }
};

TARNWICK_TEST_MAIN(NodesTest)
#include "nodes_test.moc"
