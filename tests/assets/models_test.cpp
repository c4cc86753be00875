// Models that come into a world from files: what they add, and the shape they keep across a save.

#include "core/assetmanager.h"
#include "core/projectrecord.h"
#include "editor/viewportcontext.h"
#include "graphics/modelimport.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/editor/editor.h"
#include "support/files.h"
#include "support/models.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QMatrix4x4>

namespace {

QString outside(const QString& name)
{
    return QDir::home().filePath("Outside/" + name);
}

QString inWorld(const QString& name)
{
    return currentProject->getFilePath() + '/' + name;
}

/// A metre cube turned 45 degrees inside a parent that stretches it three times along one level
/// axis, as a Z-up suite exports it: a diamond 1.41 m across x and 4.24 m along z.
QByteArray diamondFile()
{
    QMatrix4x4 turned;
    turned.rotate(45, 0, 0, 1);
    QMatrix4x4 stretched;
    stretched.scale(1, 3, 1);
    return test::colladaBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, turned, 1, "Z_UP",
                            stretched);
}

/// Whether a ray straight down meets the node's mesh at that offset from the node's position.
bool isHitFromAbove(const ovra::SceneNodePtr& node, float x, float z)
{
    const QVector3D at = node->pos + QVector3D(x, 0, z);
    QList<ovra::RayHit> hits;
    node->getScene()->rayCast(at + QVector3D(0, 10, 0), at - QVector3D(0, 10, 0), hits);
    return std::any_of(hits.cbegin(), hits.cend(),
                       [&](const ovra::RayHit& hit) { return hit.hitNode == node; });
}

/// Where a diamond is hit and a square slab of the same width is not, and the other way round.
bool hasDiamondShape(const ovra::SceneNodePtr& node)
{
    return isHitFromAbove(node, 0, 1.9f) && !isHitFromAbove(node, 1, 0)
           && !isHitFromAbove(node, 0.6f, 0.6f);
}

bool hasSlabShape(const ovra::SceneNodePtr& node)
{
    return !isHitFromAbove(node, 0, 1.9f) && isHitFromAbove(node, 1, 0)
           && isHitFromAbove(node, 0.6f, 0.6f);
}

} // namespace

class ModelsTest : public QObject
{
    Q_OBJECT

    std::optional<test::Editor> editor;
    int worlds = 0;

    /// The mesh node that is now in the scene's list and wasn't before.
    ovra::MeshNodePtr dropFromOutside(const QString& path, const QVector3D& where)
    {
        const int before = editor->scene()->meshes.size();
        test::dropText(editor->view(), editor->toViewport(where), path);
        const QList<ovra::MeshNodePtr>& meshes = editor->scene()->meshes;
        return meshes.size() == before + 1 ? meshes.last() : ovra::MeshNodePtr();
    }

    ovra::MeshNodePtr nodeNear(const QVector3D& position) const
    {
        for (const ovra::MeshNodePtr& node : editor->scene()->meshes) {
            if (node->pos.distanceToPoint(position) < 0.01f)
                return node;
        }
        return {};
    }

private slots:
    void init()
    {
        QDir(outside({})).removeRecursively();
        editor.emplace(test::Editor::OnDesktop);
        editor->createWorld(QString("World %1").arg(++worlds));
    }

    void cleanup() { editor.reset(); }

    void aStretchedModelKeepsItsShapeWhereItIsDrawnPickedAndSaved()
    {
        const QString path = test::writeFile(outside("diamond.dae"), diamondFile());
        const ovra::MeshNodePtr diamond = dropFromOutside(path, {0, 0, 0});
        QVERIFY(diamond);
        diamond->setLocalPos({0, 0.5f, 0});

        // Beside it, the same mesh as a world saved before shears were kept holds it: a slab.
        const ovra::MeshNodePtr slab = dropFromOutside(inWorld("Models/diamond.dae"), {4, 0, 0});
        QVERIFY(slab);
        slab->setLocalPos({4, 0.5f, 0});
        {
            const ViewportContext context;
            slab->meshShear = {};
            slab->setMesh(ovra::loadMeshFromScene(ovra::importModel(slab->meshPath).get(), 0));
        }
        editor->drawFrame();
        QVERIFY(hasDiamondShape(diamond));
        QVERIFY(hasSlabShape(slab));

        // The saved world is read through the models that the world's folder holds.
        editor->saveAndReopen();
        QVERIFY(AssetManager::getAssetByPath(inWorld("Models/diamond.dae")));
        const ovra::MeshNodePtr diamondAgain = nodeNear({0, 0.5f, 0});
        const ovra::MeshNodePtr slabAgain = nodeNear({4, 0.5f, 0});
        QVERIFY(diamondAgain && slabAgain);
        QCOMPARE(diamondAgain->meshShear, diamond->meshShear);
        QVERIFY(slabAgain->meshShear.isIdentity());
        editor->drawFrame();
        QVERIFY(hasDiamondShape(diamondAgain));
        QVERIFY(hasSlabShape(slabAgain));

        // A click on the diamond's far tip selects it; one where only the slab would reach,
        // nothing.
        editor->window()->clearSelection();
        test::click(editor->view(), editor->toViewport({0, 1, -1.9f}));
        QCOMPARE(editor->selected(), diamondAgain);
        editor->window()->clearSelection();
        test::click(editor->view(), editor->toViewport({1, 1, 0}));
        QVERIFY(!editor->selected());
    }

    void aFileWithoutAMeshAddsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("Collada of a sun, a camera and an empty")
            << "lights.dae" << test::colladaWithoutMesh(true);
        QTest::newRow("Collada of one empty node")
            << "empty.dae" << test::colladaWithoutMesh(false);
        QTest::newRow("OBJ of lines only")
            << "lines.obj" << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\nl 2 3\n");
    }

    void aFileWithoutAMeshAddsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const int meshes = editor->scene()->meshes.size();
        const int nodes = editor->scene()->rootNode->getChildren().size();

        // Dropped from outside, it isn't even copied into the world.
        editor->answers.expectMessage();
        QVERIFY(!dropFromOutside(test::writeFile(outside(name), content), {0, 0, 0}));
        QVERIFY(editor->answers.messages.last().contains("It holds no mesh."));
        QVERIFY(!QFileInfo::exists(inWorld("Models/" + name)));

        // Dragged from the Asset Browser, where it lies already.
        const QString inside = test::writeFile(inWorld("Models/" + name), content);
        AssetManager::addPath(inside);
        editor->answers.expectMessage();
        QVERIFY(!dropFromOutside(inside, {0, 0, 0}));
        QVERIFY(editor->answers.messages.last().contains("It holds no mesh."));

        QCOMPARE(editor->scene()->meshes.size(), meshes);
        QCOMPARE(editor->scene()->rootNode->getChildren().size(), nodes);
        QVERIFY(editor->answers.allGiven());
    }
};

TARNWICK_TEST_MAIN(ModelsTest)
#include "models_test.moc"
