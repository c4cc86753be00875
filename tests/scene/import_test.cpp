/*
 * Imports small model files and compares the nodes, meshes, materials and clips that result with
 * values worked out by hand. Most tests write a file to the home folder, load it with
 * MeshNode::loadModel() and a callback that supplies no material, and put the node into a new
 * scene with worldOf(). worldBounds() then measures the triangles in world space, and
 * isHitFromAbove() tests picking. Other tests work on the importer's own scene, read from a file
 * or built in memory, to check single steps. The files state their own units and up axis, while
 * expected bounds are in metres with Y up.
 */
#include "animation/animation.h"
#include "graphics/mesh.h"
#include "graphics/modelimport.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/compare.h"
#include "support/files.h"
#include "support/glcontext.h"
#include "support/models.h"
#include "support/testmain.h"

#include <QRegularExpression>

#include <assimp/scene.h>

using namespace ovra;

// Lets a box be a column of test data.
Q_DECLARE_METATYPE(test::Box)

namespace {

// The origin and one point on each axis. OBJ counts from 1, so "f 1 2 3" is the triangle in the
// plane z = 0 and "f 1 2 4" the one in y = 0. The final line break lets callers append faces
// directly.
const QByteArray corners = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n";

MaterialPtr noMaterial(const MeshPtr&, MeshMaterialData&)
{
    // Loading has to work without a material, so tests of shape and placement need none.
    return {};
}

/// A world that holds only the model, as the file places it.
ScenePtr worldOf(const SceneNodePtr& model)
{
    const ScenePtr scene = Scene::create();
    scene->rootNode->addChild(model, false);
    // No time passes, but worldBounds() reads the scene's mesh list and the global transforms, so
    // the scene is updated once before it is handed out.
    scene->update(0);
    return scene;
}

/// Where the world's triangles lie.
test::Box worldBounds(const ScenePtr& scene)
{
    // The box starts inside out, so the first corner sets both ends. A scene without triangles
    // gives it back inside out, which matches none of the expected bounds.
    QVector3D min(1e9f, 1e9f, 1e9f);
    QVector3D max = -min;
    for (const MeshNodePtr& node : qAsConst(scene->meshes)) {
        for (const Triangle& triangle : node->getMesh()->triMesh.triangles) {
            for (const QVector3D& corner : {triangle.a, triangle.b, triangle.c}) {
                // Each corner is mapped by itself. Mapping the corners of the mesh's own box
                // instead would give bounds that are too large for a turned mesh.
                const QVector3D point = node->globalTransform.map(corner);
                for (int i = 0; i < 3; ++i) {
                    min[i] = std::min(min[i], point[i]);
                    max[i] = std::max(max[i], point[i]);
                }
            }
        }
    }
    return {min, max};
}

test::Box worldBounds(const SceneNodePtr& model)
{
    return worldBounds(worldOf(model));
}

QMatrix4x4 placed(const QVector3D& position, const QVector3D& scale)
{
    QMatrix4x4 matrix;
    // QMatrix4x4 applies the last call to a point first, so the position isn't scaled. With
    // position (0, 0, 1) and scale (0.2, 0.2, 2), the corner (0.5, 0.5, 0.5) goes to (0.1, 0.1,
    // 2).
    matrix.translate(position);
    matrix.scale(scale);
    return matrix;
}

/// A column 0.2 m thick and 2 m tall that stands on the ground at the origin.
const test::Box column{{-0.1f, 0, -0.1f}, {0.1f, 2, 0.1f}};

/// A metre cube turned 45 degrees about the up axis inside a parent that stretches one level axis
/// three times: a diamond, 1.41 m across the one way and 4.24 m along the stretched one.
const test::Box cube{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
// Half the diagonal of a unit square is 0.5 * 1.4142 = 0.7071, and three times that is 2.1213. The
// height isn't touched by the turn or the stretch.
const test::Box diamond{{-0.7071f, -0.5f, -2.1213f}, {0.7071f, 0.5f, 2.1213f}};

QMatrix4x4 turnedAboutZ(float degrees)
{
    QMatrix4x4 matrix;
    matrix.rotate(degrees, 0, 0, 1);
    return matrix;
}

/// Whether a ray straight down at that point of the ground meets the model.
bool isHitFromAbove(const ScenePtr& scene, float x, float z)
{
    QList<RayHit> hits;
    // The ray runs from 10 above the ground to 10 below it, so it only finds models between those
    // heights.
    scene->rayCast({x, 10, z}, {x, -10, z}, hits);
    return !hits.isEmpty();
}

} // namespace

class ImportTest : public QObject
{
    Q_OBJECT

    test::GlContext context;

private slots:
    void builtInPrimitivesAreTwoUnitsAcrossAndFaceOutwards()
    {
        for (const QString name : {"plane", "cube", "sphere", "cylinder", "cone", "torus"}) {
            const MeshPtr mesh = Mesh::loadMesh(":/content/primitives/" + name + ".obj");
            QVERIFY2(mesh, qPrintable(name));
            // With a half-width of 1 the radius is 1 for a sphere, 1.41 for a flat square and 1.73
            // for a cube, all within 0.5 of 1.4.
            COMPARE_NEAR(mesh->boundingSphere.radius, 1.4f, 0.5f);

            QList<TriangleHit> hits;
            // The segment comes from above and ends at -0.9, short of a cube's underside at -1. It
            // therefore needs a surface that it meets from above.
            QVERIFY(mesh->triMesh.isHitBySegment({0.7f, 5, 0.01f}, {0.7f, -0.9f, 0.01f}, hits));
        }
    }

    void geometryWorkedOutAheadMakesTheSameMeshes()
    {
        // A quad, which is split in two, and a line, which is no triangle, beside a second part.
        const QString path = test::writeFile(
            QDir::home().filePath("parts.obj"),
            corners + "o Lid\nf 1 2 3\nf 2 3 4 1\no Pot\nf 1 2 4\nf 1 4 3\nl 1 4\n");
        const ImportedModel model = importModel(path);
        // The count is only a lower limit, because the line may end up in a mesh of its own.
        QVERIFY(model && model->mNumMeshes >= 2);
        // The geometry of all meshes is worked out here from the imported scene, and take() then
        // hands it over mesh by mesh.
        PreparedGeometry prepared(model.get());
        for (unsigned i = 0; i < model->mNumMeshes; ++i) {
            const MeshPtr direct = loadMeshFromScene(model.get(), i);
            const MeshPtr ahead = loadMeshFromScene(model.get(), i, prepared.take(i));
            // Each part can be taken once. A second request for it gives null, as does an index
            // past the last mesh at the end of the test.
            QVERIFY(!prepared.take(i));

            const std::vector<Triangle>& expected = direct->triMesh.triangles;
            // The order of the triangles matters as well as their corners, because a hit names its
            // triangle by index.
            const std::vector<Triangle>& actual = ahead->triMesh.triangles;
            QCOMPARE(actual.size(), expected.size());
            for (size_t t = 0; t < expected.size(); ++t) {
                QCOMPARE(actual[t].a, expected[t].a);
                QCOMPARE(actual[t].b, expected[t].b);
                QCOMPARE(actual[t].c, expected[t].c);
            }
            QCOMPARE(ahead->boundingSphere.pos, direct->boundingSphere.pos);
            QCOMPARE(ahead->boundingSphere.radius, direct->boundingSphere.radius);
            QCOMPARE(ahead->flat, direct->flat);

            // Rays from both sides through each part hit the same triangles at the same points.
            for (const auto& [start, end] :
                 {std::pair(QVector3D(0.2f, 0.2f, 2), QVector3D(0.2f, 0.2f, -2)),
                  std::pair(QVector3D(2, 0.2f, 0.2f), QVector3D(-2, 0.2f, 0.2f)),
                  std::pair(QVector3D(-2, 0.1f, 0.1f), QVector3D(2, 0.1f, 0.1f))}) {
                QList<TriangleHit> hitsAhead;
                QList<TriangleHit> hitsDirect;
                // These calls fill the two lists, so the hits can only be compared afterwards. A
                // ray that misses must miss both meshes.
                QCOMPARE(ahead->triMesh.isHitBySegment(start, end, hitsAhead),
                         direct->triMesh.isHitBySegment(start, end, hitsDirect));
                QCOMPARE(hitsAhead.size(), hitsDirect.size());
                for (int h = 0; h < hitsDirect.size(); ++h) {
                    QCOMPARE(hitsAhead[h].triangleIndex, hitsDirect[h].triangleIndex);
                    QCOMPARE(hitsAhead[h].hitPoint, hitsDirect[h].hitPoint);
                }
            }
        }
        QVERIFY(!prepared.take(model->mNumMeshes));
    }

    void whatHoldsNoMeshGivesNothing()
    {
        // A file that isn't there, a resource that isn't there, and a file whose content is no
        // model. Single loads give null, and the list of meshes is empty.
        for (const QString& path : {QDir::home().filePath("missing.obj"), QString(":/missing.obj"),
                                    test::writeFile(QDir::home().filePath("noise.fbx"), "noise")}) {
            QVERIFY(!Mesh::loadMesh(path));
            QVERIFY(!MeshNode::loadModel(path, noMaterial));
            QVERIFY(loadMeshesFromFile(path).isEmpty());
        }
    }

    void oneMeshGivesOneNodeWithItsMaterialValues()
    {
        // The accent in the folder's name makes the import and the texture lookup cope with a path
        // beyond ASCII.
        const QDir folder(QDir::home().filePath("modèle"));
        // The specular values lie outside 0 to 1 on purpose, and no emission is given. The
        // texture's path uses a backslash and is relative to the model's folder.
        test::writeFile(folder.filePath("one.mtl"),
                        "newmtl paint\nKd 1 0.5 0.25\nKs 7 -1 0\nNs 32\nmap_Kd maps\\wood.png\n");
        const QString path = test::writeFile(
            folder.filePath("one.obj"), "mtllib one.mtl\nusemtl paint\n" + corners + "f 1 2 3\n");

        MeshMaterialData values;
        const auto node = MeshNode::loadModel(path, [&](const MeshPtr&, MeshMaterialData& data) {
                              // The values come by reference during the load, so they are copied
                              // out for the checks below.
                              values = data;
                              return MaterialPtr();
                          }).dynamicCast<MeshNode>();
        QVERIFY(node && node->getChildren().isEmpty());
        QCOMPARE(node->meshPath, path);
        // Fractions are cut off, not rounded: 0.5 * 255 = 127.5 gives 127, and 0.25 * 255 = 63.75
        // gives 63. Out of range values are clamped, so 7 gives 255 and -1 gives 0.
        QCOMPARE(values.diffuseColor, QColor(255, 127, 63));
        QCOMPARE(values.specularColor, QColor(255, 0, 0));
        QCOMPARE(values.emissiveColor, QColor(Qt::black));
        QCOMPARE(values.shininess, 32.0f);
        QCOMPARE(values.diffuseTexture, folder.filePath("maps/wood.png"));
    }

    void aModelHasTheSizeAndTurnOfItsFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<test::Box>("bounds");

        // Along Z in the file, in centimetres, turned up and scaled by 100 on its node.
        const test::Box upright{{-0.1f, -0.1f, 0}, {0.1f, 0.1f, 2}};
        const test::Box uprightInCentimetres{upright.min * 100, upright.max * 100};
        // Turning by -90 degrees about X takes the file's Z to our Y. The node's scale and the
        // unit cancel out: 2 * 100 * 0.01 = 2 m tall.
        QTest::newRow("FBX in centimetres")
            << "column.fbx" << test::fbxBox(upright, {{}, {-90, 0, 0}, {100, 100, 100}}, 1)
            << column;
        // The same box with nothing on its node. Only the up axis stated by the file can turn it
        // upright.
        QTest::newRow("FBX that states Z up")
            << "column.fbx" << test::fbxBox(upright, {}, 100, 2) << column;
        // The default box runs from -1 to 1. Scaled by 0.5 it reaches from -0.5 to 0.5 sideways,
        // and raised by 1 it stands on the ground.
        QTest::newRow("FBX placed in metres")
            << "raised.fbx" << test::fbxBox({}, {{0, 1, 0}, {}, {0.5f, 1, 0.5f}})
            << test::Box{{-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f}};
        QTest::newRow("Collada in centimetres with Z up")
            << "column.dae" << test::colladaBox(uprightInCentimetres, {}, 0.01, "Z_UP") << column;
        // Along the file's Z the cube runs from -0.5 * 2 + 1 = 0 to 0.5 * 2 + 1 = 2, and sideways
        // from -0.1 to 0.1.
        QTest::newRow("Collada cube scaled to a column")
            << "scaled.dae"
            << test::colladaBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                placed({0, 0, 1}, {0.2f, 0.2f, 2}), 1, "Z_UP")
            << column;
        QTest::newRow("Collada sphere's box at a height of 1")
            << "raised.dae" << test::colladaBox({}, placed({0, 1, 0}, {1, 1, 1}))
            << test::Box{{-1, 0, -1}, {1, 2, 1}};
        // The mirrored axis swaps its ends, so 0 to 1 becomes -1 to 0. The sizes all differ, so
        // mixed up axes would show.
        QTest::newRow("Collada mirrored")
            << "mirrored.dae" << test::colladaBox({{0, 0, 0}, {1, 2, 3}}, placed({}, {-1, 1, 1}))
            << test::Box{{-1, 0, 0}, {0, 2, 3}};
        QTest::newRow("OBJ") << "column.obj" << test::objBox(column) << column;
    }

    void aModelHasTheSizeAndTurnOfItsFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(test::Box, bounds);
        const QString path = test::writeFile(QDir::home().filePath(name), content);
        const auto node = MeshNode::loadModel(path, noMaterial).dynamicCast<MeshNode>();
        QVERIFY(node && node->getChildren().isEmpty());
        QCOMPARE(node->meshIndex, 0);
        // A model of one mesh is a node of its own, unlike the parts of a larger model, which are
        // attached to their top node.
        QVERIFY(!node->isAttached());
        // Named after its mesh, as every part of a larger model is.
        const QString meshName = importModel(path)->mMeshes[0]->mName.C_Str();
        QCOMPARE(node->getName(), meshName.isEmpty() ? QString("Column") : meshName);

        const test::Box found = worldBounds(node);
        // A millimetre of tolerance, since units and turns are worked out in floats.
        COMPARE_NEAR(found.min, bounds.min, 1e-3f);
        COMPARE_NEAR(found.max, bounds.max, 1e-3f);
        // The node holds all of the placement, so the mesh is the file's as it is.
        QVERIFY(node->meshShear.isIdentity());
    }

    void aSingleMeshUnderAStretchedParentKeepsItsShape_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("withTree");

        // As desktop suites export it, with Z up, so that the stretch is along our Z.
        QMatrix4x4 stretched;
        // With Z up, the file's Y becomes our Z when the model is turned upright.
        stretched.scale(1, 3, 1);
        QMatrix4x4 mirrored = stretched;
        // The diamond is symmetric about this axis, so the mirrored model has to fill the same
        // bounds.
        mirrored.scale(-1, 1, 1);
        // The cube is turned first and stretched afterwards by its parent. Position, rotation and
        // scale on one node can't express that, because the result is sheared.
        QTest::newRow("Collada") << "diamond.dae"
                                 << test::colladaBox(cube, turnedAboutZ(45), 1, "Z_UP", stretched)
                                 << false;
        QTest::newRow("Collada, mirrored")
            << "diamond.dae" << test::colladaBox(cube, turnedAboutZ(45), 1, "Z_UP", mirrored)
            << false;
        QTest::newRow("FBX") << "diamond.fbx"
                             << test::fbxBox(cube, {{}, {0, 0, 45}}, 100, 2,
                                             test::FbxNode{{}, {}, {1, 3, 1}})
                             << false;
        // The cube is 100 times larger and the unit 100 times smaller than in the row above, so
        // the result has to be the same.
        QTest::newRow("FBX in centimetres")
            << "diamond.fbx"
            << test::fbxBox({cube.min * 100, cube.max * 100}, {{}, {0, 0, 45}}, 1, 2,
                            test::FbxNode{{}, {}, {1, 3, 1}})
            << false;
        // A second mesh makes a tree, which has always kept the shape.
        QByteArray twoMeshes = test::colladaBox(cube, turnedAboutZ(45), 1, "Z_UP", stretched);
        // The only geometry is copied to the end of its library. Its ids begin with "box-", and
        // the copy gets "lid-" so that they stay unique.
        const int start = twoMeshes.indexOf("<geometry ");
        const int end = twoMeshes.indexOf("</library_geometries>");
        twoMeshes.insert(end, twoMeshes.mid(start, end - start).replace("box-", "lid-"));
        // The same node shows both meshes, so they lie on top of each other and the bounds of the
        // whole don't change.
        twoMeshes.replace("<instance_geometry url=\"#box-mesh\"/>",
                          "<instance_geometry url=\"#box-mesh\"/>"
                          "<instance_geometry url=\"#lid-mesh\"/>");
        QTest::newRow("Collada of two meshes") << "diamonds.dae" << twoMeshes << true;
    }

    void aSingleMeshUnderAStretchedParentKeepsItsShape()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, withTree);
        const QString path = test::writeFile(QDir::home().filePath(name), content);
        const SceneNodePtr model = MeshNode::loadModel(path, noMaterial);
        QVERIFY(model);
        QCOMPARE(model->getChildren().isEmpty(), !withTree);

        const ScenePtr scene = worldOf(model);
        const test::Box found = worldBounds(scene);
        COMPARE_NEAR(found.min, diamond.min, 1e-3f);
        COMPARE_NEAR(found.max, diamond.max, 1e-3f);

        // Picked where the diamond is, and not where a square slab of the same area would be.
        QVERIFY(isHitFromAbove(scene, 0, 1.9f));
        // A point is inside if |x| / 0.7071 + |z| / 2.1213 is at most 1. Here that is 0.42 + 0.47
        // = 0.9.
        QVERIFY(isHitFromAbove(scene, 0.3f, -1.0f));
        QVERIFY(!isHitFromAbove(scene, 1.0f, 0));
        // This point is within the bounding box but outside the diamond: 0.85 + 0.28 = 1.13.
        // Picking by the box alone would hit here.
        QVERIFY(!isHitFromAbove(scene, 0.6f, 0.6f));

        if (withTree)
            return;
        // Its bounds hold all of it, so that it isn't culled or shadowed short.
        const BoundingSphere sphere = scene->meshes.at(0)->getWorldBoundingSphere();
        // The second point is a corner of the box around the diamond, 2.29 from the centre, while
        // the diamond's own corners are 2.18 away. The sphere has to cover the box.
        for (const QVector3D& tip : {QVector3D(0, 0, diamond.min.z()), diamond.max})
            QVERIFY(sphere.pos.distanceToPoint(tip) <= sphere.radius + 1e-3f);
        // The node's transform can't hold the shear, so a single mesh must carry it in meshShear.
        // A tree can keep the turn and the stretch on separate nodes.
        QVERIFY(!model.staticCast<MeshNode>()->meshShear.isIdentity());
    }

    void anUnreadableModelSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // An empty name means that no file is written and the path leads nowhere.
        QTest::newRow("missing") << "" << QByteArray() << "doesn't exist";
        QTest::newRow("noise") << "noise.fbx" << QByteArray("noise") << "damaged";
        QTest::newRow("a current .blend")
            << "new.blend" << QByteArray(2016, '\x7f') << "older versions";
        QTest::newRow("no mesh") << "empty.obj" << QByteArray("# Nothing yet\no Empty\n")
                                 << "It holds no mesh.";
        // The file has vertices and elements, but without a triangle it counts as holding no mesh.
        QTest::newRow("OBJ of lines only")
            << "lines.obj" << QByteArray(corners + "o Wire\nl 1 2\nl 2 3 4\n")
            << "It holds no mesh.";
        QTest::newRow("Collada of a sun, a camera and an empty")
            << "lights.dae" << test::colladaWithoutMesh(true) << "It holds no mesh.";
        QTest::newRow("Collada of one empty node")
            << "empty.dae" << test::colladaWithoutMesh(false) << "It holds no mesh.";
    }

    void anUnreadableModelSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = name.isEmpty() ? QDir::home().filePath("missing.dae")
                                            : test::writeFile(QDir::home().filePath(name), content);
        QString failure;
        // The reason comes back through the optional last argument. Only a part of it is compared,
        // so the rest of the wording may change.
        QVERIFY(!MeshNode::loadModel(path, noMaterial, &failure));
        QVERIFY2(failure.contains(reason), qPrintable(failure));
        QVERIFY(!Mesh::loadMesh(path));
        // The lower entry points must refuse the same files, or a caller could end up with an
        // empty model.
        QVERIFY(!importModel(path));
    }

    void severalMeshesGiveATreeOfAttachedParts()
    {
        // Both objects draw on one list of vertices. Lid has one triangle and Pot has two, so the
        // count below tells which mesh the index leads to.
        const QString path = test::writeFile(QDir::home().filePath("two.obj"),
                                             corners + "o Lid\nf 1 2 3\no Pot\nf 1 2 4\nf 1 3 4\n");
        const SceneNodePtr top = MeshNode::loadModel(path, noMaterial);
        QVERIFY(!top->isAttached());
        QCOMPARE(top->getChildren().size(), 2);

        const auto pot = top->getChildren()[1].staticCast<MeshNode>();
        QVERIFY(pot->isAttached());
        QCOMPARE(pot->getName(), "Pot");
        // A part's meshIndex has to mean the same mesh in the list that loadMeshesFromFile()
        // returns.
        QCOMPARE(loadMeshesFromFile(path).at(pot->meshIndex)->triMesh.triangles.size(), 2u);
    }

    void riggedModelsMoveAtTheirOwnSpeed_data()
    {
        QTest::addColumn<float>("seconds");
        // The row's name is also the path of the model, which the test reads back with
        // currentDataTag().
        QTest::newRow("FBX/animation_with_skeleton.fbx") << 20 / 24.0f;
        QTest::newRow("FBX/huesitos.fbx") << 39 / 25.0f;
        QTest::newRow("Collada/box_nested_animation.dae") << 5 / 3.0f;
    }

    void riggedModelsMoveAtTheirOwnSpeed()
    {
        QFETCH(float, seconds);
        const ScenePtr scene = Scene::create();
        const auto top = MeshNode::loadModel(test::testModel(QTest::currentDataTag()), noMaterial);
        scene->rootNode->addChild(top, false);
        COMPARE_NEAR(top->getAnimation()->getLength(), seconds);

        const auto poseAt = [&](float time) {
            scene->updateSceneAnimation(time);
            // The transforms are returned by value. The next call poses the same skeleton again,
            // so a reference would make both sides of a comparison the same pose.
            return scene->meshes.at(0)->getMesh()->getSkeleton()->boneTransforms;
        };
        const auto isSame = [](const QVector<QMatrix4x4>& a, const QVector<QMatrix4x4>& b) {
            // Only the length of the first list is looked at. Both lists come from one skeleton,
            // so they are equally long.
            return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                return test::isNear(x, y, 0.01f);
            });
        };
        QVERIFY(!isSame(poseAt(0.4f * seconds), poseAt(0)));
        // The clip repeats, so 1.4 lengths in it is back at 0.4. For a length of 0.83 s that is
        // 1.17 - 0.83 = 0.33 s. The check before this one makes sure that the pose changes at all.
        QVERIFY(isSame(poseAt(1.4f * seconds), poseAt(0.4f * seconds)));
    }

    void aColladaSkinWithoutBindShapeTakesTheIdentity()
    {
        const QString original =
            test::readFile(test::testModel("Collada/box_nested_animation.dae"));
        const auto skeletonWith = [&](const QString& bindShape) {
            // The pattern stops at the next tag, so it takes the element with its numbers and
            // nothing beyond it.
            const QRegularExpression element("<bind_shape_matrix>[^<]*</bind_shape_matrix>");
            const QByteArray text = QString(original).replace(element, bindShape).toUtf8();
            return Mesh::loadMesh(test::writeFile(QDir::home().filePath("skin.dae"), text))
                ->getSkeleton();
        };
        // Without the element in the original there would be nothing to replace, and both
        // skeletons would be equal for no reason.
        QVERIFY(original.contains("<bind_shape_matrix>"));
        const SkeletonPtr implied = skeletonWith("");
        const SkeletonPtr stated =
            skeletonWith("<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>");

        // The counts are compared first, because the loop uses one index for both lists.
        QCOMPARE(implied->bones.size(), stated->bones.size());
        for (int i = 0; i < stated->bones.size(); ++i)
            QCOMPARE(implied->bones[i]->offsetMatrix, stated->bones[i]->offsetMatrix);
    }

    void aClipMovesItsNodeAndNoMeshOfTheSameName()
    {
        // The node "Door" shows the mesh "Plank", and the node "Frame" the mesh "Door".
        aiScene model;
        // The aiScene deletes its nodes, meshes and animations when it goes out of scope. They
        // therefore have to come from new, and the arrays from new[].
        model.mRootNode = new aiNode("House");
        model.mMeshes = new aiMesh*[2];
        const std::pair<const char*, const char*> parts[] = {{"Door", "Plank"}, {"Frame", "Door"}};
        for (const auto& [nodeName, meshName] : parts) {
            auto* mesh = new aiMesh;
            mesh->mName = meshName;
            // The count is set within the allocation, so the two can't disagree.
            mesh->mVertices = new aiVector3D[mesh->mNumVertices = 1];
            auto* node = new aiNode(nodeName);
            // The node takes the index that the mesh gets on the next line, where the count is
            // raised: 0 for "Plank" and 1 for "Door".
            node->mMeshes = new unsigned[node->mNumMeshes = 1]{model.mNumMeshes};
            model.mMeshes[model.mNumMeshes++] = mesh;
            model.mRootNode->addChildren(1, &node);
        }

        // It gives no ticks per second, and no keys for the scale.
        auto* channel = new aiNodeAnim;
        // The clip addresses its target by name only, and "Door" is both the first node and the
        // second mesh.
        channel->mNodeName = "Door";
        // Two keys, at ticks 0 and 50, move the node from the origin to x = 4.
        channel->mPositionKeys =
            new aiVectorKey[channel->mNumPositionKeys = 2]{{0, {}}, {50, {4, 0, 0}}};
        auto* clip = new aiAnimation;
        clip->mChannels = new aiNodeAnim* [clip->mNumChannels = 1] { channel };
        model.mAnimations = new aiAnimation* [model.mNumAnimations = 1] { clip };

        const auto house = MeshNode::createFromAiNode(&model, model.mRootNode, {}, noMaterial);
        house->setAnimation(
            Animation::createFromSkeletalAnimation(Mesh::extractAnimations(&model, {}).first()));
        // Fifty ticks last 2 seconds, so a missing rate counts as 25 ticks per second. The clip's
        // own duration isn't set either, so the length has to come from the last key.
        QCOMPARE(house->getAnimation()->getLength(), 2.0f);
        house->updateAnimation(1);
        // One second is halfway, so x is 4 / 2 = 2. Without scale keys the node must keep its
        // default scale and not shrink to nothing.
        QCOMPARE(house->getChildren()[0]->getTransform(), (Transform{{2, 0, 0}, {}}));
        // This is the node "Frame". It shows the mesh called "Door" and must stay where it is.
        QCOMPARE(house->getChildren()[1]->getTransform(), Transform());
    }
};

TARNWICK_TEST_MAIN(ImportTest)
#include "import_test.moc"
