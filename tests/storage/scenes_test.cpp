// Worlds go into scene documents and come back.

#include "animation/animation.h"
#include "core/projectassets.h"
#include "graphics/mesh.h"
#include "graphics/modelimport.h"
#include "io/binaryjson.h"
#include "io/materialfactory.h"
#include "io/scenedocument.h"
#include "io/scenereader.h"
#include "io/scenerelocation.h"
#include "io/scenewriter.h"
#include "materials/custommaterial.h"
#include "postprocesses/postprocesschain.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "storage/sampleworld.h"
#include "storage/shelf.h"
#include "support/compare.h"
#include "support/files.h"
#include "support/glcontext.h"
#include "support/models.h"
#include "support/stage.h"
#include "support/testmain.h"

#include <sys/stat.h>

using namespace ovra;
using namespace test;

namespace {

// A failed write reaches the reader as an empty byte array, so a test sees a scene without its
// nodes instead of dereferencing an empty result. Both sides get the same folder, against which
// the paths of files are stored and found again.
ScenePtr reopen(const ScenePtr& scene, const QString& folder = {})
{
    const Result<QByteArray> bytes = SceneWriter().getSceneData(folder, scene, {}, nullptr);
    return SceneReader().readScene(folder, bytes ? *bytes : QByteArray(), {}, nullptr);
}

// The node hangs directly below the root, so it is the first entry of the root's "children" in the
// document.
ScenePtr sceneWith(const SceneNodePtr& node)
{
    const ScenePtr scene = Scene::create();
    scene->rootNode->addChild(node, false);
    return scene;
}

/// A scene of the nodes in this JSON text.
ScenePtr readNodes(const QByteArray& nodes, const QString& folder = {})
{
    // The text goes between the brackets as it stands, so several nodes need commas between them.
    // A slip in the JSON gives a null document and thus an empty object, which shows up as a scene
    // without nodes.
    const QByteArray text = R"({"scene": {"rootNode": {"children": [)" + nodes + "]}}}";
    return SceneReader().readScene(folder, QJsonDocument::fromJson(text).object(), {}, nullptr);
}

/// Where a click meets each mesh of the scene, at that time of its clips.
QList<test::Box> meshesAt(const ScenePtr& scene, float seconds)
{
    // The clips are set to the time first, and update(0) then brings the scene up to date without
    // letting any time pass. The boxes come in the order of scene->meshes, which isNear() relies
    // on.
    scene->updateSceneAnimation(seconds);
    scene->update(0);
    QList<test::Box> boxes;
    for (const MeshNodePtr& mesh : scene->meshes)
        boxes << test::boundsOf(test::pickedCorners(*mesh));
    return boxes;
}

// The sizes are compared first, because std::equal with one end iterator reads as many boxes from
// b as a has. Boxes are compared pair by pair, so the same boxes in another order don't count as
// near.
bool isNear(const QList<test::Box>& a, const QList<test::Box>& b)
{
    return a.size() == b.size()
           && std::equal(a.cbegin(), a.cend(), b.cbegin(),
                         [](const test::Box& x, const test::Box& y) { return test::isNear(x, y); });
}

} // namespace

// QTest keeps the cells of a data table as variants, so a column of this type needs the
// declaration. It has to stand outside every namespace.
Q_DECLARE_METATYPE(test::LinkedBoxes)

class ScenesTest : public QObject
{
    Q_OBJECT

    GlContext context;

private slots:
    // QtTest calls this slot after each test function and each data row. The asset list is static
    // and would otherwise let one test find the files of the one before.
    void cleanup() { AssetManager::clear(); }

    // Takes one world through two saves, an archive and a second library. The description leaves
    // the folder out of paths, so the same expected lines serve for both homes.
    void worldComesBackEqualAfterSavingAndInAnotherHome()
    {
        Shelf here;
        // The name has a space, a letter beyond ASCII and a dot that could pass for the start of a
        // suffix, and all of them end up in the folder's path.
        const ProjectRecord record = here.addWorld("Mein Wäldchen v1.2");
        const QString folder = record.getFilePath();
        const QString guid = record.getProjectGuid();
        const World original = World::sample(folder);
        const QStringList expected = original.describe(folder);
        VERIFY_OK(here.library.updateSceneGlobal(guid, original.save(folder), {}));

        const Result<StoredWorld> stored = here.store().load(guid);
        VERIFY_OK(stored);
        const World reopened = World::open(folder, stored->document);
        QCOMPARE(reopened.describe(folder), expected);

        // Each copy of the rigged model has a pose of its own.
        QList<Skeleton*> skeletons;
        // The bare pointers are gathered because identity is what counts here: two nodes with
        // equal but separate skeletons are right, two nodes with the same one are not.
        for (const MeshNodePtr& node : reopened.scene->meshes) {
            if (node->getMesh()->hasSkeleton())
                skeletons.append(node->getMesh()->getSkeleton().data());
        }
        // With a single skeleton the count below would be 1 as well and prove nothing.
        QVERIFY(skeletons.size() >= 2);
        QCOMPARE(skeletons.count(skeletons.first()), 1);

        // The reopened world is saved, not the original, so the archive holds the second
        // generation and a value lost only on the second save is noticed too.
        VERIFY_OK(here.library.updateSceneGlobal(guid, reopened.save(folder), {}));
        Shelf there;
        VERIFY_OK(here.store().exportArchive(guid, there.path("world.zip")));
        // The world goes from the first library, folder and all, before the second one reads the
        // archive. Nothing in the imported copy can then lean on files in the old place.
        VERIFY_OK(here.store().remove(guid));
        VERIFY_OK(there.store().importArchive(there.path("world.zip"), {}));

        // The world is looked up by its old GUID, so the import has to keep it.
        const Result<StoredWorld> carried = there.store().load(guid);
        VERIFY_OK(carried);
        const QString newFolder = carried->record.getFilePath();
        QCOMPARE(World::open(newFolder, carried->document).describe(newFolder), expected);
    }

    void renamedOpenWorldKeepsItsFiles()
    {
        Shelf shelf;
        ProjectRecord open = shelf.addWorld("Old");
        const QString oldFolder = open.getFilePath();
        const World world = World::sample(oldFolder);
        const QStringList expected = world.describe(oldFolder);

        // The store is given the open record and updates it in place, which is why the new folder
        // can be read from it below. The dot in the new name must not be taken for a suffix.
        VERIFY_OK(shelf.store(&open).rename(open.getProjectGuid(), "New.er"));
        const QString folder = open.getFilePath();
        QCOMPARE(folder, shelf.projects() + "/New.er");
        // The asset list has to follow the folder too: the model is now found under its new path.
        QVERIFY(AssetManager::getAssetByPath(folder + "/Models/rig.fbx"));
        // The scene in memory still holds paths into the old folder. They are moved over before
        // the save, because the writer is given the new folder to make paths relative to.
        relocateScene(world.scene, world.chain, oldFolder, folder);

        const QJsonObject document = *decodeSceneDocument(world.save(folder));
        QCOMPARE(World::open(folder, document).describe(folder), expected);
    }

    // Opens a document while its whole folder is gone, saves it, and brings the folder back. The
    // save made in between must still name each file, although none of them could be loaded.
    void savingWhileFilesAreAwayForgetsNothing()
    {
        const QTemporaryDir home;
        const QString folder = home.filePath("world");
        const World original = World::sample(folder);
        const QJsonObject document = *decodeSceneDocument(original.save(folder));

        QVERIFY(QDir().rename(folder, folder + ".away"));
        const World bare = World::open(folder, document);
        // Makes sure that the files were really missed; otherwise the rest would test an ordinary
        // save.
        QVERIFY(bare.scene->skyBoxFront.isEmpty() && !bare.scene->particleSystems[0]->texture);
        // This save comes before the edits below, so it holds what the reader remembered and
        // nothing else. It is the one opened at the end.
        const QJsonObject saved = *decodeSceneDocument(bare.save(folder));

        // What the user has put in a missing file's place counts, though.
        bare.scene->skyBoxFront = ":/content/textures/tile.png";
        bare.scene->meshes[1]->getMaterial().staticCast<CustomMaterial>()->setName("Other");
        const QJsonValue edited = decodeSceneDocument(bare.save(folder))->value("scene");
        QCOMPARE(edited["skyBox"]["front"].toString(), bare.scene->skyBoxFront);
        // The whole object is compared, so no value remembered from the missing material may be
        // mixed into the new one.
        QCOMPARE(edited["rootNode"]["children"][0]["children"][5]["material"].toObject(),
                 QJsonObject({{"name", "Other"}}));

        QVERIFY(QDir().rename(folder + ".away", folder));
        QCOMPARE(World::open(folder, saved).describe(folder), original.describe(folder));
    }

    // The document stores angles, while nodes hold quaternions. At a pitch of 90 or -90 degrees
    // yaw and roll turn about the same axis, and just beside it small rounding errors grow large.
    // A pitch of 140 can come back as other angles, since (140, 0, 0) is the same rotation as (40,
    // 180, 180), so the rotations are compared and not the angles.
    void everyRotationSurvives()
    {
        const ScenePtr scene = Scene::create();
        for (float pitch : {-90.0f, -89.99f, -89.9f, 0.0f, 35.0f, 89.9f, 89.999f, 90.0f, 140.0f}) {
            for (float yaw : {-180.0f, -90.0f, 0.0f, 33.0f, 170.0f}) {
                for (float roll : {0.0f, 90.0f, -155.0f}) {
                    const SceneNodePtr node = SceneNode::create();
                    node->rot = QQuaternion::fromEulerAngles(pitch, yaw, roll);
                    scene->rootNode->addChild(node, false);
                }
            }
        }
        const QList<SceneNodePtr> nodes = reopen(scene)->rootNode->getChildren();
        // Equal sizes keep the index below in range for both lists; there are 9 * 5 * 3 = 135
        // nodes.
        QCOMPARE(nodes.size(), scene->rootNode->getChildren().size());
        for (int i = 0; i < nodes.size(); ++i)
            COMPARE_NEAR(nodes[i]->rot, scene->rootNode->getChildren()[i]->rot, 1e-5f);
    }

    // The paths are relative to the temporary home, and "world" in it is the scene's folder. So
    // the first row lies outside the folder and the others lie inside.
    void modelsOutsideTheAssetListComeBack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        QTest::newRow("outside the folder") << "elsewhere/box.obj"
                                            << "OBJ/box.obj";
        QTest::newRow("added after opening") << "world/box.obj"
                                             << "OBJ/box.obj";
        QTest::newRow("unlisted suffix") << "world/fels.3ds"
                                         << "3DS/fels.3ds";
        // Qt reads a leading colon as the mark of a built-in resource, but this is a plain file
        // whose name starts with one.
        QTest::newRow("named like a resource") << "world/:box.obj"
                                               << "OBJ/box.obj";
    }

    // Nothing here fills the asset list, so the model can be found only by the path that the
    // document keeps.
    void modelsOutsideTheAssetListComeBack()
    {
        QFETCH(QString, path);
        QFETCH(QString, source);
        const QTemporaryDir home;
        const QString folder = home.filePath("world");
        QDir().mkpath(folder);
        const QString file = writeFile(home.filePath(path), readFile(testModel(source)));
        const ScenePtr scene = sceneWith(MeshNode::loadModel(file, createImportedMaterial));
        QVERIFY(reopen(scene, folder)->meshes.first()->getMesh());

        // Saving while the file is away must not cut the node off from it.
        QVERIFY(QFile::rename(file, file + ".away"));
        const ScenePtr without = reopen(scene, folder);
        QVERIFY(!without->meshes.first()->getMesh());
        QVERIFY(QFile::rename(file + ".away", file));
        // What is saved here is the scene that was read without the file. Its node has no mesh, so
        // it must have kept the path by itself.
        QVERIFY(reopen(without, folder)->meshes.first()->getMesh());
    }

    // Looks at the raw JSON instead of reading it back with SceneReader. A change made to both the
    // writer and the reader would pass a round trip and still make stored documents unreadable.
    void documentHasItsPublishedShape()
    {
        const QTemporaryDir folder;
        const ScenePtr scene = sceneWith(LightNode::create());
        scene->lights[0]->setName("Lamp");
        scene->lights[0]->rot = QQuaternion::fromEulerAngles(0, 180, 0);
        const auto mesh = MeshNode::create();
        // Only the path is set and no file is loaded, so the writer has to shorten it to
        // "Models/a.obj" from the path alone.
        mesh->meshPath = folder.filePath("Models/a.obj");
        scene->rootNode->addChild(mesh, false);
        scene->rootNode->addChild(ParticleSystemNode::create(), false);

        const QByteArray bytes = *SceneWriter().getSceneData(folder.path(), scene, {}, nullptr);
        // Reading the bytes with Qt's own function shows that they are in its binary JSON format.
        // The function is deprecated, so the warning is turned off around this one call.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QJsonObject document = QJsonDocument::fromBinaryData(bytes).object();
        QT_WARNING_POP
        QCOMPARE(document.keys(), QStringList({"scene", "version"}));
        QCOMPARE(document["version"].toString(), "0.4a");
        const QJsonValue nodes = document["scene"]["rootNode"]["children"];

        QJsonObject light = nodes[0].toObject();
        // 180 and -180 degrees are the same turn, so either sign will do. take() also removes
        // "rot" from the object, which lets the rest be compared exactly.
        QCOMPARE(std::abs(light.take("rot")["y"].toDouble()), 180);
        // The comparison covers the whole object, so an added or dropped key fails as much as a
        // changed value.
        QCOMPARE(light, QJsonDocument::fromJson(R"({
            "name": "Lamp", "type": "light", "attached": false, "children": [],
            "pos": {"x": 0, "y": 0, "z": 0}, "scale": {"x": 1, "y": 1, "z": 1},
            "activeAnimation": -1, "animations": [], "lightType": "point", "intensity": 1,
            "distance": 10, "spotCutOff": 30, "color": {"r": 255, "g": 255, "b": 255, "a": 255}})")
                            .object());
        QCOMPARE(nodes[1]["mesh"].toString(), "Models/a.obj");
        QCOMPARE(nodes[2]["type"].toString(), "particle system");
        QVERIFY(nodes[2]["speedVariance"].isUndefined());

        // The file is JSON text where the bytes above are binary, yet the node in it must be the
        // same.
        VERIFY_OK(SceneWriter().writeSceneFile(folder.filePath("a.json"), scene, {}, nullptr));
        const QJsonDocument text = QJsonDocument::fromJson(readFile(folder.filePath("a.json")));
        QCOMPARE(text["scene"]["rootNode"]["children"][1], nodes[1]);
    }

    void missingAndOddValuesTakeDefaults()
    {
        // Four nodes with gaps or odd values: a light, two meshes and an animated node without a
        // type. The checks below take them one after the other.
        const ScenePtr scene = readNodes(R"(
            {"type": "light", "lightType": "Spot", "color": {"r": 10}, "rot": {"x": 90}},
            {"type": "mesh", "faceCullingMode": "frontAndBack"},
            {"type": "mesh"},
            {"activeAnimation": 2, "animations": [{"length": 4}, {"properties": [
                {"name": "intensity", "type": "float", "keyFrames": [
                    {"keys": [{"time": 3, "value": 6}, {"time": 1, "value": 2}]},
                    {"keys": [{"time": 99}]}]}]}]})");
        QCOMPARE(scene->fogEnd, 120.0f);
        // "Spot" with a capital is not a known light type, so the default is taken.
        QCOMPARE(scene->lights[0]->lightType, LightType::Point);
        // Missing colour channels count as 0, but a missing alpha counts as opaque.
        QCOMPARE(scene->lights[0]->lightColor, QColor(10, 0, 0));
        QCOMPARE(scene->lights[0]->scale, QVector3D(1, 1, 1));
        COMPARE_NEAR(scene->lights[0]->rot, QQuaternion::fromAxisAndAngle(1, 0, 0, 90));
        // "frontAndBack" turns culling off, whereas a mesh that says nothing culls its back faces.
        QCOMPARE(scene->meshes[0]->getFaceCullingMode(), CullMode::None);
        QCOMPARE(scene->meshes[1]->getFaceCullingMode(), CullMode::Back);

        const SceneNodePtr animated = scene->rootNode->getChildren().last();
        // Index 2 is past the end of the two animations, so none is active, though both are still
        // read.
        QVERIFY(!animated->hasAnimation());
        QCOMPARE(animated->getAnimations()[0]->getLength(), 4.0f);
        // This animation has no length of its own and takes the time of its last key, which is 3.
        // The key at 99 is in a second "keyFrames" entry and doesn't count.
        QCOMPARE(animated->getAnimations()[1]->getLength(), 3.0f);
        // The keys are stored with time 3 before time 1 and must be put in order. Time 2 is then
        // halfway between the values 2 and 6, which gives 4.
        QCOMPARE(animated->getAnimations()[1]->getFloatPropertyAnim("intensity")->getValue(2),
                 4.0f);

        // The optional starts out filled, so the check below shows that the reader empties it when
        // a document has no editor data.
        std::optional<EditorData> editor = EditorData();
        const ScenePtr empty = SceneReader().readScene({}, QByteArray("nonsense"), {}, &editor);
        QVERIFY(empty->rootNode->getChildren().isEmpty());
        QVERIFY(!editor);
    }

    void storedNamesCannotReachWhatTheyShouldNot()
    {
        const QTemporaryDir folder;
        // Opening a pipe for reading waits until somebody writes to it, so a reader that tried
        // would hang the test. In the same way "/dev/zero" never comes to an end.
        QCOMPARE(mkfifo(qPrintable(folder.filePath("pipe.obj")), 0600), 0);
        const ScenePtr scene = readNodes(R"(
            {"type": "mesh", "mesh": "pipe.obj", "material": {"name": "../shader_defs/Default"}},
            {"type": "mesh", "mesh": "/dev/zero",
             "material": {"name": "Default", "diffuseTexture": "pipe.obj"}})",
                                         folder.path());
        const auto material = scene->meshes[0]->getMaterial().staticCast<CustomMaterial>();
        // There is a material, but without properties: the name with "../" has led to no
        // definition outside the materials' own folder.
        QVERIFY(material->getProperties().isEmpty());
        QVERIFY(!scene->meshes[0]->getMesh() && !scene->meshes[1]->getMesh());
    }

    void worldThatCouldNotBeReadBackIsNotWritten()
    {
        // Builds the chain from the bottom up. In each round std::exchange makes the new parent
        // the top and hands the former top over as its child, so a length of 1 is a single node
        // and 1000 is 999 rounds.
        const auto chainOfNodes = [](int length) {
            SceneNodePtr top = SceneNode::create();
            for (int i = 1; i < length; ++i) {
                const SceneNodePtr parent = SceneNode::create();
                parent->addChild(std::exchange(top, parent), false);
            }
            return sceneWith(top);
        };
        // A depth of 1000 still comes back and 1100 is refused, so the limit lies somewhere
        // between the two.
        QCOMPARE(reopen(chainOfNodes(1000))->rootNode->getChildren().size(), 1);
        QVERIFY(!SceneWriter().getSceneData({}, chainOfNodes(1100), {}, nullptr));

        const ScenePtr huge = sceneWith(SceneNode::create());
        // At two bytes a character, as QString holds text, the name alone comes to maxSize, and
        // the rest of the document goes beyond it.
        huge->rootNode->getChildren()[0]->setName(QString(BinaryJson::maxSize / 2, 'x'));
        QVERIFY(!SceneWriter().getSceneData({}, huge, {}, nullptr));
    }

    void linkedCopiesComeBack_data()
    {
        QTest::addColumn<test::LinkedBoxes>("model");
        using Copy = test::LinkedBoxes::Copy;
        using Clip = test::LinkedBoxes::Clip;
        // Two formats with two models each make four rows, and the skewed model below adds a
        // fifth. The stretched models leave the clip at its default.
        for (const char* format : {"dae", "fbx"}) {
            for (const test::LinkedBoxes& model :
                 {test::LinkedBoxes{format, Copy::Beside, Clip::Copy},
                  test::LinkedBoxes{format, Copy::Stretched}})
                QTest::newRow(qPrintable(model.name())) << model;
        }
        // Each node of the mesh with its own shear.
        const test::LinkedBoxes skewed{"dae", Copy::Skewed};
        QTest::newRow(qPrintable(skewed.name())) << skewed;
    }

    // Compares the scene as imported with the scene as reopened, by where a click meets the
    // meshes. A wrong transform in any node between root and mesh thus shows up, wherever it is
    // stored.
    void linkedCopiesComeBack()
    {
        QFETCH(test::LinkedBoxes, model);
        const QTemporaryDir folder;
        const QString file = writeFile(folder.filePath("boxes." + model.format), model.file());
        const ScenePtr scene = sceneWith(MeshNode::loadModel(file, createImportedMaterial));
        const ScenePtr reopened = reopen(scene, folder.path());
        QCOMPARE(reopened->meshes.size(), model.placementsAt(0).size());
        // The second time is part of the way through the slide, so a clip that came back wrong or
        // not at all puts a box elsewhere than at the start.
        for (const float seconds : {0.f, 0.375f * test::BoxExtras::slideSeconds}) {
            const QList<test::Box> saved = meshesAt(scene, seconds);
            const QList<test::Box> opened = meshesAt(reopened, seconds);
            QVERIFY2(isNear(opened, saved), qPrintable(test::describe(opened.last()) + " for "
                                                       + test::describe(saved.last())));
        }
    }

    void worldsStoredWithALinkedCopyAsOneNodeOpenAsBefore_data()
    {
        QTest::addColumn<test::LinkedBoxes>("model");
        using Copy = test::LinkedBoxes::Copy;
        using Clip = test::LinkedBoxes::Clip;
        for (const test::LinkedBoxes& model :
             {test::LinkedBoxes{"fbx", Copy::Beside, Clip::Copy},
              test::LinkedBoxes{"dae", Copy::Beside}, test::LinkedBoxes{"dae", Copy::Stretched}})
            QTest::newRow(qPrintable(model.name())) << model;
    }

    // Puts together by hand the node that such a world holds, stores it, and checks that reading
    // it doesn't split it into one node for each copy.
    void worldsStoredWithALinkedCopyAsOneNodeOpenAsBefore()
    {
        QFETCH(test::LinkedBoxes, model);
        const QTemporaryDir folder;
        const QString file = writeFile(folder.filePath("boxes." + model.format), model.file());

        // Such a model came in as one node, of the first object, with the file's clips.
        const ImportedModel imported = importModel(file);
        const MeshNodePtr folded = MeshNode::create();
        folded->setName("Cube");
        // Only the mesh at index 0 is taken. setMesh() is given no path, so the path is set
        // separately for the writer to store.
        folded->setMesh(loadMeshFromScene(imported.get(), 0));
        folded->meshPath = file;
        MeshMaterialData values;
        folded->setMaterial(createImportedMaterial(folded->getMesh(), values));
        folded->setTransform(Transform::fromMatrix(model.placementsAt(0).first()));
        // Each clip is made the current one and then added to the node's list, so after the loop
        // the last one is active.
        for (const SkeletalAnimationPtr& clip : Mesh::extractAnimations(imported.get(), file)) {
            folded->setAnimation(Animation::createFromSkeletalAnimation(clip));
            folded->addAnimation(folded->getAnimation());
        }
        const ScenePtr scene = sceneWith(folded);
        const Result<QByteArray> stored =
            SceneWriter().getSceneData(folder.path(), scene, {}, nullptr);
        VERIFY_OK(stored);

        // It opens as it was stored, and stays so when played and saved again.
        const ScenePtr opened = SceneReader().readScene(folder.path(), *stored, {}, nullptr);
        QCOMPARE(opened->meshes.size(), 1);
        QVERIFY(opened->meshes.first()->getChildren().isEmpty());
        // A clip must be active after opening exactly when the model had one; the data rows have
        // both cases.
        QCOMPARE(bool(opened->meshes.first()->getAnimation()),
                 model.clip != test::LinkedBoxes::Clip::None);
        for (const float seconds : {0.f, 0.375f * test::BoxExtras::slideSeconds})
            QVERIFY(isNear(meshesAt(opened, seconds), meshesAt(scene, seconds)));
        const Result<QByteArray> again =
            SceneWriter().getSceneData(folder.path(), opened, {}, nullptr);
        VERIFY_OK(again);
        // The bytes must be identical although the scene was played in the meantime, so a pose
        // reached by playing must not get into the document.
        QCOMPARE(*again, *stored);
    }

    // Each cube loads the same primitive and gets a material of its own, and the reader has to
    // keep both facts: one shared mesh, separate materials.
    void tenThousandCubesShareOneMesh()
    {
        const ScenePtr scene = Scene::create();
        for (int i = 0; i < 10'000; ++i) {
            const MeshNodePtr cube = MeshNode::create();
            cube->loadMesh(":/content/primitives/cube.obj");
            cube->setMaterial(createDefaultMaterial());
            cube->pos.setX(float(i));
            scene->rootNode->addChild(cube, false);
        }
        const ScenePtr reopened = reopen(scene);
        QCOMPARE(reopened->meshes.size(), 10'000);
        QCOMPARE(reopened->meshes.last()->pos.x(), 9999.0f);
        // Two missing meshes would be equal as well, so the first one has to exist before the
        // comparison means anything.
        QVERIFY(reopened->meshes.first()->getMesh());
        QCOMPARE(reopened->meshes.last()->getMesh(), reopened->meshes.first()->getMesh());
        // With a shared material, a change to one cube would colour all of them.
        QVERIFY(reopened->meshes.last()->getMaterial() != reopened->meshes.first()->getMaterial());
    }
};

TARNWICK_TEST_MAIN(ScenesTest)
#include "scenes_test.moc"
