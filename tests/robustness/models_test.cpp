// Real model files, sound or not, are added to a world.

#include "graphics/mesh.h"
#include "robustness/ordeal.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "storage/desktop/desktopsupport.h"
#include "support/files.h"

#include <QScopeGuard>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

using namespace ovra;
using namespace test;

namespace {

/// A line for each node: its name and, if it has one, its mesh.
QStringList describe(const Editor& editor)
{
    QStringList lines;
    for (const SceneNodePtr& node : nodesOf(editor.scene()->rootNode)) {
        lines.append(node->getName());
        // A node without a mesh is described by its name alone.
        if (const auto part = node.dynamicCast<MeshNode>(); part && part->getMesh()) {
            const Mesh& mesh = *part->getMesh();
            // Writes straight into the last line, which must stay in place until the statement
            // ends. The size and the radius reveal a mesh that came back different, not just one
            // that is missing.
            QDebug(&lines.last()) << part->meshIndex << mesh.triMesh.triangles.size()
                                  << mesh.boundingSphere.radius << mesh.hasSkeleton();
        }
    }
    return lines;
}

bool hasTriangle(const aiScene& model)
{
    for (unsigned i = 0; i < model.mNumMeshes; ++i) {
        const aiMesh& mesh = *model.mMeshes[i];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            // Triangulation leaves points and lines as faces of one or two indices, so a model
            // made only of those has no triangle.
            if (mesh.mFaces[f].mNumIndices == 3)
                return true;
        }
    }
    return false;
}

/// A Collada file whose two triangles lie below so many nodes.
QByteArray nestedModel(int depth)
{
    // Each "@" becomes the given id, which keeps the two geometries apart: "a" has the ids "a",
    // "ap", "aa" and "av".
    const auto geometry = [](const char* id) {
        return QByteArray(R"(<geometry id="@"><mesh><source id="@p">
            <float_array id="@a" count="9">0 0 0 1 0 0 0 1 0</float_array><technique_common>
            <accessor source="#@a" count="3" stride="3"><param name="X" type="float"/>
            <param name="Y" type="float"/><param name="Z" type="float"/></accessor>
            </technique_common></source>
            <vertices id="@v"><input semantic="POSITION" source="#@p"/></vertices>
            <triangles count="1"><input semantic="VERTEX" source="#@v" offset="0"/><p>0 1 2</p>
            </triangles></mesh></geometry>)")
            .replace('@', id);
    };
    return R"(<?xml version="1.0"?><COLLADA version="1.4.1"><library_geometries>)" + geometry("a")
           + geometry("b") + R"(</library_geometries><library_visual_scenes><visual_scene id="s">)"
           + QByteArray("<node>").repeated(depth)
           + R"(<instance_geometry url="#a"/><instance_geometry url="#b"/>)"
           + QByteArray("</node>").repeated(depth) + R"(</visual_scene></library_visual_scenes>
           <scene><instance_visual_scene url="#s"/></scene></COLLADA>)";
}

/// On each level, a node holds two instances of the next.
QByteArray instancedModel(int levels)
{
    // The nodes double on each level: 4 levels give 1 + 2 + 4 + 8 + 16 = 31 nodes, and 60 levels
    // would give more than 10^18 from a few kilobytes of text.
    QString library = "<library_nodes>";
    for (int i = 0; i < levels; ++i) {
        const QString instance = QString("<instance_node url='#n%1'/>").arg(i + 1);
        library += QString("<node id='n%1'>%2%2</node>").arg(i).arg(instance);
    }
    // The last node is empty and ends the chain, so every reference has a target.
    library += QString("<node id='n%1'/></library_nodes>").arg(levels);
    // The model with one level has a single plain "<node>", which is where the chain is hung in.
    return nestedModel(1)
        .replace("<node>", "<node><instance_node url='#n0'/>")
        .replace("<library_geometries>", library.toUtf8() + "<library_geometries>");
}

} // namespace

// One editor serves all rows. Each begins with a new scene, and memory is checked after each, so
// what a model leaves behind can show up in a later row.
class ModelsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Editor> editor;

    /// A file that isn't usable is named in a message, and again when the world opens if it lies
    /// in the world's folder.
    void addDrawAndReopen(const QString& path, bool usable, bool inWorld = false)
    {
        const auto expectMessageNamingTheFile = [&] {
            editor->answers.expectMessage();
            // The checks run when the returned guard goes out of scope, which is after the action
            // that has to bring up the message. The caller must keep the guard in a variable.
            return qScopeGuard([&] {
                QVERIFY(editor->answers.allGiven());
                QVERIFY(editor->answers.messages.last().contains(QFileInfo(path).fileName()));
            });
        };
        const QStringList before = describe(*editor);
        if (usable) {
            editor->window()->addMesh(path);
        } else {
            const auto named = expectMessageNamingTheFile();
            editor->window()->addMesh(path);
        }
        const QStringList added = describe(*editor);
        // Works in both directions: a usable file must add something, and a refused one must leave
        // no node behind.
        QCOMPARE(added != before, usable);
        if (usable) {
            inspect(*editor, editor->scene()->rootNode->getChildren().last());
            play(*editor);
        }
        if (usable || !inWorld) {
            editor->saveAndReopen();
        } else {
            const auto named = expectMessageNamingTheFile();
            editor->saveAndReopen();
        }
        // What was added has to survive saving and opening unchanged; for a refused file, the
        // scene must still be as it was before.
        QCOMPARE(describe(*editor), added);
    }

private slots:
    void initTestCase()
    {
        editor = startSmallEditor();
        editor->createWorld("World");
    }

    void init() { editor->window()->newScene(); }
    void cleanup() { verifyModestMemory(); }
    void cleanupTestCase() { editor.reset(); }

    void assimpsOwn_data()
    {
        QTest::addColumn<QString>("path");
        QStringList paths;
        QDirIterator file(testModel(), {"*.obj", "*.fbx", "*.dae", "*.blend"}, QDir::Files,
                          QDirIterator::Subdirectories);
        while (file.hasNext())
            paths.append(file.next());
        // Without this, a missing folder of models would leave the test with next to nothing to
        // check.
        QVERIFY(paths.size() > 50);

        // The iterator gives no fixed order; sorting makes the rows the same on every run.
        paths.sort();
        for (const QString& path : paths)
            QTest::newRow(QDir(testModel()).relativeFilePath(path).toUtf8()) << path;
    }

    void assimpsOwn()
    {
        QFETCH(QString, path);
        // Asked directly, so that no limit of ours can turn a sound file away unnoticed. A file
        // of lights, cameras, lines or points has nothing to show.
        Assimp::Importer importer;
        // Assimp otherwise makes up a mesh for a file that has only a skeleton, and the file would
        // wrongly be expected to show something. It has to be set before reading.
        importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
        // Null when Assimp can't read the file, which then counts as unusable. The scene belongs
        // to the importer and is valid only as long as that lives.
        const aiScene* model = importer.ReadFile(path.toStdString(), aiProcess_Triangulate);
        addDrawAndReopen(path, model && hasTriangle(*model));
    }

    void madeUp_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("usable");
        // The name of the row is also the name of the file, so its ending has to suit the content.
        QTest::newRow("deep.dae") << nestedModel(400) << true;
        QTest::newRow("too deep to save.dae") << nestedModel(1500) << false;
        QTest::newRow("deeper than a stack.dae") << nestedModel(30'000) << false;
        QTest::newRow("instances.dae") << instancedModel(4) << true;
        QTest::newRow("instances double.dae") << instancedModel(60) << false;
        // The nodes on the last level refer back to the first, so following the instances never
        // ends.
        QTest::newRow("instances loop.dae") << instancedModel(4).replace("#n4", "#n0") << false;
        QTest::newRow("deep.fbx") << "; FBX 7.4.0 project file\n"
                                         + QByteArray("a: {\n").repeated(100'000)
                                  << false;
        // Usable in spite of its numbers: neither nan nor inf is a position, and the square of
        // 1e38 is beyond the range of a float.
        QTest::newRow("no numbers.obj")
            << QByteArray("v nan 0 0\nv inf 1 0\nv 1e38 -1e38 1\nf 1 2 3\n") << true;
        QTest::newRow("cut short.fbx")
            << readFile(testModel("FBX/spider.fbx")).left(50'000) << false;
        QTest::newRow("cut short.blend")
            << readFile(testModel("BLEND/box.blend")).left(50'000) << false;
    }

    void madeUp()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, usable);
        // In the world's folder, it is also imported with the assets when the world is opened.
        const QString folder = currentProject->getFilePath() + "/Models/";
        const QString path = writeFile(folder + QTest::currentDataTag(), content);
        addDrawAndReopen(path, usable, true);
        // Otherwise the file would be imported again whenever a later row opens the world. A
        // failed check returns only from the method above, so this still runs.
        QFile::remove(path);
    }
};

TARNWICK_TEST_MAIN(ModelsTest)
#include "models_test.moc"
