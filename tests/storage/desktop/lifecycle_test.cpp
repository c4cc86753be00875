/*
 * Drives a real editor window through the life of a world and checks that the window, the shared
 * editor state, the library rows and the folders on disk agree. Before a test, init() empties the
 * library and removes the archive; the test then builds its own Editor. Answers to dialogs are
 * queued before the action that raises them, so the order of the expect calls is the order of the
 * questions. OtherProgram reads, damages or locks rows through a second connection, which shows
 * what was really stored. Several helpers read the global currentProject and so need an open
 * world.
 */
#include "core/assetmanager.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "materials/custommaterial.h"
#include "postprocesses/greyscalepostprocess.h"
#include "postprocesses/postprocesschain.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "storage/desktop/desktopsupport.h"
#include "support/compare.h"
#include "support/files.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QUndoStack>

using namespace test;

namespace {

// Nodes directly under the root of a newly created world. With one model or cube added,
// nodeCount() gives 4.
constexpr int DEFAULT_NODES = 3;

// Counts only direct children of the root, not deeper nodes. Without a scene it gives -1, so a
// closed world can't pass for an empty one.
int nodeCount(const Editor& editor)
{
    return editor.scene() ? editor.scene()->rootNode->getChildren().size() : -1;
}

ovra::PostProcessChainPtr chainOf(const Editor& editor)
{
    return editor.view()->getRenderer()->getPostProcessChain();
}

// Tests share this one path, so an archive left behind would satisfy a later check that an export
// wrote its file. That is why init() removes it.
QString archivePath()
{
    return QDir::homePath() + "/world.zip";
}

// Changes not yet saved travel in the archive too: theOpenWorldSurvivesRenamingAndTravelling()
// finds its unsaved node name again after the import.
void exportOpenWorld(Editor& editor)
{
    editor.answers.expectFileDialog(archivePath());
    editor.trigger("actionExport");
}

/// Adds a model with a texture, both from files in the open world's folder.
void addOwnModel(Editor& editor)
{
    const QString folder = currentProject->getFilePath();
    QImage(":/images/preview.png").save(folder + "/Textures/skin.png");
    editor->addMesh(
        writeFile(folder + "/Models/wedge.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));

    // A named object, so that it lives until the function returns and spans the material change
    // below.
    const ViewportContext context;
    // Relies on addMesh() leaving the new node selected. The static casts check nothing, so the
    // selection must be a mesh node with a custom material.
    const auto material = editor.selected()
                              .staticCast<ovra::MeshNode>()
                              ->getMaterial()
                              .staticCast<ovra::CustomMaterial>();
    material->setValue(material->getFirstTexturePropertyName(), folder + "/Textures/skin.png");
}

// Expects the model to be the last child of the root and the only node added. Both paths must lie
// in the folder of the named world, so after a rename or an import they must have followed it.
void verifyOwnModel(const Editor& editor, const QString& world)
{
    QCOMPARE(nodeCount(editor), DEFAULT_NODES + 1);
    const auto model = editor.scene()->rootNode->getChildren().last().dynamicCast<ovra::MeshNode>();
    QVERIFY(model && model->getMesh());
    // A relative meshPath is resolved against the world's folder and an absolute one is kept as it
    // is, so either form passes if it leads to the right file.
    const QString path = QDir(currentProject->getFilePath()).absoluteFilePath(model->meshPath);
    QCOMPARE(path, worldFolder(world) + "/Models/wedge.obj");
    QVERIFY(AssetManager::getAssetByPath(path));

    QStringList values;
    for (const auto& property :
         model->getMaterial().staticCast<ovra::CustomMaterial>()->getProperties())
        values.append(property->getValue().toString());
    QVERIFY(values.contains(worldFolder(world) + "/Textures/skin.png"));
}

/// Runs the program's event loop around File > Exit, and gives whether that ended it.
bool exitEndsTheProgram(Editor& editor)
{
    // Stays false if the loop ends before the timer fires. If leaving was refused, the timer fires
    // after 200 ms, sets this and ends the loop itself, so exec() returns in both cases.
    bool carriedOn = false;
    QTimer afterwards;
    QObject::connect(&afterwards, &QTimer::timeout, [&] {
        carriedOn = true;
        QCoreApplication::exit(1);
    });
    // Exit has to be triggered from inside the running loop, since quitting before exec() has no
    // effect. The 200 ms start only after trigger() returns, so time spent in it doesn't count.
    QTimer::singleShot(0, [&] {
        editor.trigger("actionExit");
        afterwards.start(200);
    });
    QCoreApplication::exec();
    return !carriedOn;
}

} // namespace

// QtTest runs the private slots in turn, with init() before each test and each of its data rows. A
// slot ending in _data supplies the rows for its namesake.
class LifecycleTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        forgetAllWorlds();
        QFile::remove(archivePath());
    }

    void aWorldComesBackAsItWasSaved()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Forest");
        QCOMPARE(editor->windowTitle(), "Tarnwick - Forest");
        // entryList() sorts by name, hence the alphabetical order. addOwnModel() saves its image
        // into Textures without creating that folder.
        QCOMPARE(QDir(worldFolder("Forest")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"Materials", "Models", "Shaders", "Textures"}));

        addOwnModel(editor);
        editor.view()->editorCamera->setLocalPos({3, 4, 20});
        auto* wires = editor.find<QCheckBox>("wireCheckBox");
        wires->setChecked(true);
        editor.saveWorld();
        const QImage thumbnail =
            QImage::fromData(OtherProgram().run("SELECT thumbnail FROM projects").toByteArray());
        QCOMPARE(thumbnail.size(), QSize(460, 215));

        // Unchecked after the save, so that the checked box found after reopening can only come
        // from the stored world.
        wires->setChecked(false);
        editor.trigger("actionClose");
        QVERIFY(!editor.scene() && AssetManager::getAssets().isEmpty());
        QVERIFY(!editor.find<QPushButton>("editor_menu")->isEnabled());
        QVERIFY(!editor.find<QAction>("actionClose")->isEnabled());
        QVERIFY(!editor.find<QAction>("actionExport")->isEnabled());
        QVERIFY(!editor.tile("Forest")->isOpen());

        editor.openWorld("Forest");
        verifyOwnModel(editor, "Forest");
        COMPARE_NEAR(editor.view()->editorCamera->getGlobalPosition(), QVector3D(3, 4, 20));
        QVERIFY(wires->isChecked() && !EditorState::isPlaying);

        // Looking around is no change.
        for (const ovra::SceneNodePtr& node : editor.scene()->rootNode->getChildren())
            editor->sceneNodeSelected(node);
        editor->sceneNodeSelected(editor.scene()->rootNode);
        drag(editor.view(), {50, 50}, {120, 80}, Qt::RightButton);
        QVERIFY(!EditorState::hasUnsavedChanges());

        editor.closeWorld();
        editor.openWorld("Forest", true);
        QVERIFY(EditorState::isPlayMode && editor.view()->isScenePlaying());
        QVERIFY(editor.find<QPushButton>("stopButton")->isVisible());
    }

    void aWorldLooksTheSameAfterASaveWithoutItsFiles()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Forest");
        addOwnModel(editor);
        const QImage before = editor.view()->takeScreenshot(640, 360);
        editor.saveWorld();
        editor.closeWorld();

        const QString folder = worldFolder("Forest");
        QVERIFY(QDir().rename(folder, folder + ".away"));
        editor.answers.expectMessage();
        editor.openWorld("Forest");
        QVERIFY(editor.answers.messages.last().contains("can't be found"));
        // Saved while the model and texture files are missing. Their paths must be written back
        // all the same, or the world would stay without them once the folder returns.
        editor.saveWorld();
        editor.closeWorld();
        // QDir::rename() fails if the target exists, so this also shows that nothing made the
        // folder anew in the meantime.
        QVERIFY(QDir().rename(folder + ".away", folder));

        editor.openWorld("Forest");
        verifyOwnModel(editor, "Forest");
        QVERIFY(editor.view()->takeScreenshot(640, 360) == before);
    }

    void leavingAsksFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("save");
        // Seven ways, each saving and discarding, give 14 rows. leave() compares these strings, so
        // a new way needs a branch there; without one the scene stays the same and the test fails.
        for (const char* way : {"close", "tile", "open", "create", "import", "window", "exit"}) {
            QTest::addRow("%s, saving", way) << way << true;
            QTest::addRow("%s, discarding", way) << way << false;
        }
    }

    void leavingAsksFirst()
    {
        QFETCH(QString, way);
        QFETCH(bool, save);
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Archived");
        exportOpenWorld(editor);
        // The world is deleted once it is exported, so the "import" row brings in a name that the
        // library no longer has, and no question about replacing comes up.
        editor.answers.expectMessage(QMessageBox::Yes);
        chooseFromTile(editor, "Archived", "Delete");
        editor.createWorld("Other");
        editor.createWorld("Mine");
        addOwnModel(editor);
        // verifyOwnModel() looks the model up in AssetManager. Elsewhere it runs on a world that
        // was reopened or imported; here the world stays open, so the path is added by hand.
        AssetManager::addPath(worldFolder("Mine") + "/Models/wedge.obj");

        // The strong pointer keeps the old scene alive, so no new scene can get its address and
        // the comparison in leave() holds.
        const ovra::ScenePtr scene = editor.scene();
        const QByteArray other = storedScene("Other");
        const QByteArray mine = storedScene("Mine");
        // Tells whether the world was really left: by the result of close(), by the end of the
        // event loop, or by a scene that differs from the old one, a null scene included.
        const auto leave = [&] {
            if (way == "window")
                return editor->close();
            if (way == "exit")
                return exitEndsTheProgram(editor);
            if (way == "close")
                editor.trigger("actionClose");
            if (way == "open")
                editor.openWorld("Other");
            if (way == "create")
                editor.createWorld("Fresh");
            if (way == "import")
                importArchive(editor, archivePath());
            if (way == "tile") {
                editor->switchWorkspace(Workspace::Worlds);
                find<QPushButton>(editor.tile("Mine"), "closeButton")->click();
            }
            return editor.scene() != scene;
        };

        // Neither Cancel nor a save that fails changes anything.
        {
            OtherProgram writer;
            if (save) {
                // Takes SQLite's write lock, so the editor's save fails until the writer goes out
                // of scope. The Yes answers the question about saving, and the Ok queued next
                // answers the report of the failure.
                writer.run("BEGIN IMMEDIATE");
                editor.answers.expectMessage(QMessageBox::Yes);
            }
            editor.answers.expectMessage(save ? QMessageBox::Ok : QMessageBox::Cancel);
            QVERIFY(!leave());
        }
        QVERIFY(editor.answers.allGiven() && EditorState::hasUnsavedChanges());
        QCOMPARE(currentProject->getFilePath(), worldFolder("Mine"));
        verifyOwnModel(editor, "Mine");
        QVERIFY(editor.undoStack()->canUndo());
        QVERIFY(way != "tile" || editor.tile("Mine")->isOpen());
        // An empty name gives the projects folder itself. A "Fresh" or "Archived" folder here
        // would mean that creating or importing had begun before the question was settled.
        QCOMPARE(QDir(worldFolder({})).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"Mine", "Other"}));

        editor.answers.expectMessage(save ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(leave());
        QCOMPARE(editor.answers.messages.last(), "There are unsaved changes, save before closing?");
        QCOMPARE(storedScene("Other"), other);
        // The row must differ from its earlier bytes exactly when saving was chosen. When
        // discarding, the comparison gives false, which equals save.
        QCOMPARE(storedScene("Mine") != mine, save);
    }

    void aSaveThatMissesItsRowIsReported()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Mine");
        editor->sceneNodeSelected(editor.scene()->rootNode->getChildren().first());
        editor->duplicateNode();

        {
            OtherProgram writer;
            writer.run("BEGIN IMMEDIATE");
            editor.answers.expectFileDialog(archivePath());
            editor.answers.expectMessage();
            // The export saves first, so the locked library stops it before an archive is written.
            editor.trigger("actionExport");
            QVERIFY(!QFile::exists(archivePath()));
        }

        // A document that couldn't be read back whole must not replace one that can.
        const QByteArray stored = storedScene("Mine");
        ovra::SceneNodePtr deepest = editor.selected();
        for (int depth = 0; depth < 1100; ++depth) {
            const ovra::SceneNodePtr child = ovra::SceneNode::create();
            // exchange() makes the child the new deepest node and returns the former one, which
            // receives the child. Each round thus adds one level below the duplicate.
            std::exchange(deepest, child)->addChild(child, false);
        }
        editor.answers.expectMessage();
        editor.saveWorld();
        QCOMPARE(storedScene("Mine"), stored);
        // Removes the duplicate with the whole chain below it, so that the last save can fail only
        // because its row is gone.
        editor->deleteNode();

        OtherProgram().run("DELETE FROM projects");
        editor.answers.expectMessage();
        editor.saveWorld();
        // One report each for the export under the lock, the scene that is too deep and the
        // missing row.
        QCOMPARE(editor.answers.messages.filter("was not saved").size(), 3);
        QVERIFY(EditorState::hasUnsavedChanges());
    }

    void nothingOfTheLastWorldStays()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("First");
        addOwnModel(editor);
        {
            const ViewportContext context;
            chainOf(editor)->addPostProcess(ovra::GreyscalePostProcess::create());
        }
        editor.saveAndReopen();
        QCOMPARE(chainOf(editor)->getPostProcesses().size(), 2);
        editor->addCube();
        editor.saveWorld();
        editor->enterPlayMode();
        // Weak pointers don't keep their objects alive. They become null only if nothing, such as
        // the undo stack or the selection, still holds the old scene or cube.
        const QWeakPointer<ovra::Scene> oldScene = editor.scene();
        const QWeakPointer<ovra::SceneNode> oldCube = editor.selected();

        editor.createWorld("Second");
        QVERIFY(oldScene.isNull() && oldCube.isNull());
        QCOMPARE(nodeCount(editor), DEFAULT_NODES);
        // One effect belongs to a new world. The first world had 2, with the greyscale one added.
        QCOMPARE(chainOf(editor)->getPostProcesses().size(), 1);
        QCOMPARE(editor.undoStack()->count(), 0);
        QVERIFY(!EditorState::isPlaying && !EditorState::hasUnsavedChanges());
        for (const AssetPtr& asset : AssetManager::getAssets())
            QVERIFY(asset->path.startsWith(worldFolder("Second")));

        editor.openWorld("First");
        QCOMPARE(chainOf(editor)->getPostProcesses().size(), 2);
        QVERIFY(!AssetManager::getAssetByPath(worldFolder("Second") + "/Models"));
    }

    void aDamagedRowIsNotOpened()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Damaged");
        editor.createWorld("Mine");
        const ovra::ScenePtr scene = editor.scene();
        OtherProgram().run("UPDATE projects SET scene = 'junk' WHERE name = 'Damaged'");

        editor.answers.expectMessage();
        editor.openWorld("Damaged");
        QCOMPARE(editor.scene(), scene);
        // Had the failed opening already switched the current record, this save would overwrite
        // the damaged row.
        editor.saveWorld();
        QCOMPARE(storedScene("Damaged"), "junk");
    }

    void otherTilesLeaveTheOpenWorldAlone()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Other");
        editor.createWorld("Mine");
        addOwnModel(editor);
        const QByteArray other = storedScene("Other");
        const QByteArray mine = storedScene("Mine");

        editor.answers.expectFileDialog(archivePath());
        chooseFromTile(editor, "Other", "Export");
        QVERIFY(QFile::exists(archivePath()));
        renameWorld(editor, "Other", "Renamed");
        QCOMPARE(storedScene("Renamed"), other);
        editor.answers.expectMessage(QMessageBox::Yes);
        chooseFromTile(editor, "Renamed", "Delete");
        QVERIFY(!QFile::exists(worldFolder("Renamed")));

        // The model was never saved, so an unchanged row shows that exporting, renaming and
        // deleting the other world didn't save this one on the side.
        QCOMPARE(storedScene("Mine"), mine);
        QVERIFY(EditorState::hasUnsavedChanges() && editor.undoStack()->canUndo());
        editor.saveAndReopen();
        verifyOwnModel(editor, "Mine");
    }

    void theOpenWorldSurvivesRenamingAndTravelling()
    {
        // The dot, the spaces and the characters outside ASCII test how names become paths. Taken
        // as a file name, QFileInfo::baseName() would cut it to "Forêt v1".
        const QString name = QString::fromUtf8("Forêt v1.2 森");
        {
            Editor editor(Editor::OnDesktop);
            editor.createWorld("My.first world");
            addOwnModel(editor);
            editor.saveAndReopen();
            editor.scene()->rootNode->getChildren().last()->setName("Unsaved");
            // setName() is called on the node directly, past the editor, so the change is marked
            // by hand.
            EditorState::markChanged();

            renameWorld(editor, "My.first world", name);
            QCOMPARE(editor->windowTitle(), "Tarnwick - " + name);
            QVERIFY(editor.tile(name)->isOpen() && EditorState::hasUnsavedChanges());
            verifyOwnModel(editor, name);

            // The world stays where it is when the setting moves on.
            AppSettings::instance()->settings->setValue("default_directory", QDir::homePath());
            exportOpenWorld(editor);
            // Must be undone before forgetAllWorlds(), which deletes the configured projects
            // folder with all it holds. The archive lies in the home folder and is still needed.
            AppSettings::instance()->settings->remove("default_directory");
        }

        forgetAllWorlds();
        Editor editor(Editor::OnDesktop);
        importArchive(editor, archivePath());
        verifyOwnModel(editor, name);
        QCOMPARE(editor.scene()->rootNode->getChildren().last()->getName(), "Unsaved");
        QVERIFY(editor.view()->isVisible() && !EditorState::isPlayMode);
    }

    void deletingTheOpenWorldClosesIt()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Mine");
        editor->addCube();

        editor.answers.expectMessage(QMessageBox::Cancel);
        chooseFromTile(editor, "Mine", "Delete");
        {
            OtherProgram writer;
            writer.run("BEGIN IMMEDIATE");
            editor.answers.expectMessage(QMessageBox::Yes);
            editor.answers.expectMessage();
            chooseFromTile(editor, "Mine", "Delete");
        }
        // The lock makes the deletion fail after the user agreed. Neither the scene nor the folder
        // may be gone by then.
        QVERIFY(editor.scene() && QFile::exists(worldFolder("Mine")));

        editor.answers.expectMessage(QMessageBox::Yes);
        chooseFromTile(editor, "Mine", "Delete");
        QVERIFY(!editor.scene() && !EditorState::isSceneOpen
                && !QFile::exists(worldFolder("Mine")));
        QVERIFY(editor.find<QWidget>("page_2")->isVisible());

        // The record still names the deleted world, which File > Export must not offer.
        QVERIFY(!editor.find<QAction>("actionExport")->isEnabled());
        // Called directly, since the disabled action would not get this far. No file dialog is
        // expected, so it must return without asking.
        editor->exportSceneAsZip();
        QVERIFY(editor.answers.allGiven() && !QFile::exists(archivePath()));
    }

    void anExportAsksBeforeItLeavesAFileOut()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Mine");
        addOwnModel(editor);
        const QString outside = QDir::homePath() + "/elsewhere/skin.png";
        QDir().mkpath(QFileInfo(outside).path());
        QImage(":/images/preview.png").save(outside);
        {
            const ViewportContext context;
            const auto material = editor.selected()
                                      .staticCast<ovra::MeshNode>()
                                      ->getMaterial()
                                      .staticCast<ovra::CustomMaterial>();
            material->setValue(material->getFirstTexturePropertyName(), outside);
        }

        // No comes first because it expects no archive; after a Yes the file would already be
        // there.
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            editor.answers.expectFileDialog(archivePath());
            editor.answers.expectMessage(answer);
            editor.trigger("actionExport");
            QVERIFY(editor.answers.allGiven());
            QVERIFY(editor.answers.messages.last().contains(outside));
            QCOMPARE(QFile::exists(archivePath()), answer == QMessageBox::Yes);
        }
    }

    void importingOverTheOpenWorld()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Mine");
        exportOpenWorld(editor);
        editor->addCube();

        // The first No declines saving, the second declines replacing. As nothing is replaced, the
        // changes must not be dropped either: the cube stays, giving 3 + 1 = 4 nodes.
        editor.answers.expectMessage(QMessageBox::No);
        editor.answers.expectMessage(QMessageBox::No);
        importArchive(editor, archivePath());
        QCOMPARE(editor.answers.messages.last(), "This project already exists, Replace it?");
        QCOMPARE(nodeCount(editor), DEFAULT_NODES + 1);
        QVERIFY(EditorState::hasUnsavedChanges());

        // The save comes first, or it would overwrite what was imported.
        editor.answers.expectMessage(QMessageBox::Yes);
        editor.answers.expectMessage(QMessageBox::Yes);
        importArchive(editor, archivePath());
        QCOMPARE(nodeCount(editor), DEFAULT_NODES);

        const ovra::ScenePtr scene = editor.scene();
        // A zip file keeps its directory at the end, so the first 300 bytes can't be imported. The
        // one message is the report, and both the open scene and the single row must remain.
        writeFile(archivePath(), readFile(archivePath()).left(300));
        editor.answers.expectMessage();
        importArchive(editor, archivePath());
        QCOMPARE(editor.scene(), scene);
        QCOMPARE(storedWorldCount(), 1);
    }
};

TARNWICK_TEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
