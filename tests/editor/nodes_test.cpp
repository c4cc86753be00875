// Adding and editing nodes through the hierarchy dock, by dropping files, and through the history.

#include "animation/animation.h"
#include "animation/property.h"
#include "animation/skeletalanimation.h"
#include "commands/changematerialpropertycommand.h"
#include "commands/transformscenenodecommand.h"
#include "core/projectrecord.h"
#include "dialogs/renamelayerdialog.h"
#include "editorstate.h"
#include "materials/custommaterial.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/compare.h"
#include "support/editor/editor.h"
#include "support/files.h"
#include "widgets/hierarchy/scenehierarchywidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

using namespace ovra;

Q_DECLARE_METATYPE(SceneNodeType)

namespace {

// A branch as text: "Parent(Child, -Hidden child)".

QString describe(const QString& name, bool visible, const QStringList& children)
{
    // Both overloads below build on this, so that scene and tree can be compared as strings. A
    // hidden Sphere below a Cube gives "Cube(-Sphere)", and a node without children has no
    // brackets.
    return (visible ? "" : "-") + name
           + (children.isEmpty() ? "" : '(' + children.join(", ") + ')');
}

QString describe(const SceneNodePtr& node)
{
    QStringList children;
    for (const SceneNodePtr& child : node->getChildren())
        children.append(describe(child));
    return describe(node->getName(), node->visible, children);
}

QString describe(const QTreeWidgetItem* item)
{
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(describe(item->child(i)));
    return describe(item->text(0), !item->parent() || item->checkState(0) == Qt::Checked, children);
}

CustomMaterialPtr materialOf(const SceneNodePtr& node)
{
    // The node has to be a mesh node, as the static cast checks nothing. A material of another
    // class gives null.
    return node.staticCast<MeshNode>()->getMaterial().dynamicCast<CustomMaterial>();
}

QVariant materialValue(const SceneNodePtr& node, const QString& name)
{
    for (const PropertyPtr& property : materialOf(node)->getProperties()) {
        if (property->name == name)
            return property->getValue();
    }
    return {};
}

} // namespace

/// Both the scene and the tree hold the default world's nodes and then these.
#define COMPARE_ADDED(nodes)                                                                       \
    do {                                                                                           \
        QCOMPARE(describe(editor->scene()->rootNode), defaultWorldWith(nodes));                    \
        QCOMPARE(describe(tree->topLevelItem(0)), defaultWorldWith(nodes));                        \
    } while (false)

// One editor serves the whole run, and init() gives each test a new world and an empty undo stack.
// Menus, dialogs and message boxes are answered from editor->answers: a test queues the answer
// first and then does what opens the dialog. After a change, COMPARE_ADDED checks the scene and
// the hierarchy tree against one text, so a tree that falls behind the scene shows up.
class NodesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Editor> editor;
    // Borrowed from `editor`, like the tree below: set in initTestCase() and invalid once
    // cleanupTestCase() has destroyed it.
    MainWindow* window = nullptr;
    QTreeWidget* tree = nullptr;

    static QString defaultWorldWith(const QString& nodes)
    {
        // The comma appears only when something follows: an empty text ends the list after Point
        // Light, and "Torus" gives "Point Light, Torus".
        return "World(Ground, Directional Light, Point Light" + QString(nodes.isEmpty() ? "" : ", ")
               + nodes + ")";
    }

    // Counts on the slot to leave the new node selected, since that is how the node is found.
    SceneNodePtr add(void (MainWindow::*slot)())
    {
        (window->*slot)();
        return editor->selected();
    }

    QTreeWidgetItem* item(const QString& name) const
    {
        // Takes the last match because a name can occur twice: after another Ground is added, this
        // finds the new one, below the default world's. At least one row must match, as last()
        // needs a list with entries.
        return tree->findItems(name, Qt::MatchRecursive).last();
    }

    QPoint rowOf(const QString& name) const
    {
        // Scrolls first, since the rectangle is in viewport coordinates and moves with the
        // scrolling. The point holds until the tree scrolls or changes again.
        tree->scrollToItem(item(name));
        return tree->visualItemRect(item(name)).center();
    }

    // `to` is worked out by the caller before the row is scrolled into view here, so both places
    // must be visible together.
    void dragRow(const QString& name, const QPoint& to)
    {
        test::dragAndDrop(tree->viewport(), rowOf(name), tree->viewport(), to);
    }

    void chooseFor(const QString& name, const QStringList& entry)
    {
        editor->answers.expectMenu(entry);
        test::openContextMenu(tree->viewport(), rowOf(name));
    }

    void rename(const QString& name, const QString& newName, Qt::Key confirmation)
    {
        editor->answers.expectMenu({"Rename"});
        editor->answers.expect<RenameLayerDialog>([&](RenameLayerDialog* dialog) {
            // Types without clearing the field, so the name comes out right only if no old text is
            // left unselected when the dialog opens.
            QTest::keyClicks(test::find<QLineEdit>(dialog), newName);
            QTest::keyClick(dialog, confirmation);
        });
        test::openContextMenu(tree->viewport(), rowOf(name));
    }

    /// As a drop in the tree does.
    void reparent(const SceneNodePtr& node, const SceneNodePtr& parent)
    {
        // No undo command is pushed here, so undo knows nothing of the move. The tree is rebuilt
        // by hand to match the scene.
        parent->addChild(node, true);
        EditorState::sceneHierarchyWidget->repopulateTree();
    }

private slots:
    void initTestCase()
    {
        editor = std::make_unique<test::Editor>();
        window = editor->window();
        tree = editor->find<QTreeWidget>("sceneTree");
        // An animated tree would move its rows for a while after opening a branch, and clicks
        // would miss them.
        tree->setAnimated(false);
    }

    void init()
    {
        window->newScene();
        // The undo stack is emptied after the new world is made, so tests can count commands from
        // 0 and a full undo gets back to the saved state.
        EditorState::clearUndoStack();
        editor->activate();
        editor->drawFrame();
    }

    // Fails a test whose queued answers were not all used, such as an expected dialog that didn't
    // open.
    void cleanup() { QVERIFY(editor->answers.allGiven()); }
    void cleanupTestCase() { editor.reset(); }

    void aClickOnNothingLeavesNoRowSelected()
    {
        test::click(tree->viewport(), rowOf("Point Light"));
        QCOMPARE(editor->selected()->getName(), "Point Light");
        QCOMPARE(tree->selectedItems(), QList{item("Point Light")});

        // The sky, above everything.
        test::click(editor->view(), QPoint(editor->view()->width() / 2, 5));
        QVERIFY(!editor->selected());
        QVERIFY(tree->selectedItems().isEmpty());
        // The current row is kept apart from the selection in Qt and has to be cleared too.
        QVERIFY(!tree->currentItem());
    }

    void addsEveryKind_data()
    {
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<SceneNodeType>("type");
        // Ground and, further down, Point Light and Directional Light exist in the default world
        // already, so these rows add a second node of the same name.
        for (const char* name : {"Torus", "Cube", "Sphere", "Cylinder", "Plane", "Ground"})
            QTest::newRow(name) << QStringList{"Primitive", name} << name << SceneNodeType::Mesh;
        for (const char* kind : {"Point", "Spot", "Directional"}) {
            QTest::newRow(kind) << QStringList{"Light", kind} << QString(kind) + " Light"
                                << SceneNodeType::Light;
        }
        for (const auto& [name, type] : {std::pair("Empty", SceneNodeType::Empty),
                                         {"Viewer", SceneNodeType::Viewer},
                                         {"Particle System", SceneNodeType::ParticleSystem}})
            QTest::newRow(name) << QStringList{name} << name << type;
    }

    void addsEveryKind()
    {
        QFETCH(QStringList, entry);
        QFETCH(QString, name);
        QFETCH(SceneNodeType, type);
        // Turned by 90 degrees about y the camera looks along the x axis, so the position expected
        // below, with x at -10, shows that a new node is placed where the camera looks.
        editor->view()->editorCamera->setLocalRot(QQuaternion::fromEulerAngles(0, 90, 0));

        editor->answers.expectMenu(entry);
        test::click(editor->find<QToolButton>("addBtn"));
        COMPARE_ADDED(name);
        const SceneNodePtr node = editor->selected();
        QCOMPARE(node->getSceneNodeType(), type);
        COMPARE_NEAR(node->pos, QVector3D(-10, 4, 14));
        if (const auto mesh = node.dynamicCast<MeshNode>())
            QVERIFY(mesh->getMesh() && materialOf(mesh));
        if (const auto light = node.dynamicCast<LightNode>())
            QVERIFY(light->icon);
        QVERIFY(EditorState::hasUnsavedChanges());
        editor->drawFrame();

        editor->activate();
        QTest::keySequence(window, QKeySequence::Undo);
        COMPARE_ADDED("");
        QVERIFY(!editor->selected() && tree->selectedItems().isEmpty());
        // Undoing the one command since init() leads back to the clean state.
        QVERIFY(!EditorState::hasUnsavedChanges());
        editor->drawFrame();

        QTest::keySequence(window, QKeySequence::Redo);
        COMPARE_ADDED(name);
        // The same object returns, not a copy, so older commands that hold it stay valid.
        QCOMPARE(editor->selected(), node);
        QCOMPARE(tree->currentItem(), item(name));
    }

    void selectsWithMouseAndKeys()
    {
        test::click(tree->viewport(), rowOf("Ground"));
        QCOMPARE(editor->view()->getSelectedNode()->getName(), "Ground");
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(editor->view()->getSelectedNode()->getName(), "Directional Light");
        // Clearing the selection elsewhere must make the tree let go of its row too, or a click on
        // that same row would change nothing.
        window->clearSelection();
        test::click(tree->viewport(), rowOf("Directional Light"));
        QVERIFY(editor->selected());
        QVERIFY(!EditorState::hasUnsavedChanges());
    }

    void contextMenuSelectsAndOffersWhatTheNodeAllows()
    {
        chooseFor("Ground", {});
        QCOMPARE(editor->answers.menuEntries, QStringList({"Rename", "Delete", "Duplicate"}));
        chooseFor("Point Light", {});
        QCOMPARE(editor->answers.menuEntries, QStringList({"Rename", "Delete"}));
        QCOMPARE(editor->selected()->getName(), "Point Light");
    }

    void renames()
    {
        add(&MainWindow::addCone);
        EditorState::markSaved();
        rename("Cone", "Hat", Qt::Key_Escape);
        COMPARE_ADDED("Cone");
        QVERIFY(!EditorState::hasUnsavedChanges());

        rename("Cone", "Hat", Qt::Key_Return);
        COMPARE_ADDED("Hat");
        QCOMPARE(tree->currentItem(), item("Hat"));
        QVERIFY(EditorState::hasUnsavedChanges());
    }

    void duplicates()
    {
        const SceneNodePtr cube = add(&MainWindow::addCube);
        reparent(cube, add(&MainWindow::addEmpty));
        reparent(add(&MainWindow::addSphere), cube);
        EditorState::markSaved();

        chooseFor("Cube", {"Duplicate"});
        COMPARE_ADDED("Empty(Cube(Sphere), Cube(Sphere))");
        QVERIFY(editor->selected() != cube);
        QVERIFY(editor->selected()->getTransform() == cube->getTransform());
        // The stack is still clean, so the unsaved change must be recorded apart from it.
        // Duplicating pushes no command.
        QVERIFY(editor->undoStack()->isClean() && EditorState::hasUnsavedChanges());
    }

    void undoingADeleteRestoresPlaceAndVisibility()
    {
        const SceneNodePtr cube = add(&MainWindow::addCube);
        const SceneNodePtr sphere = add(&MainWindow::addSphere);
        reparent(sphere, cube);
        // Stands after the cube, so a cube that came back at the end would give "Torus,
        // Cube(-Sphere)".
        add(&MainWindow::addTorus);
        EditorState::markSaved();

        // rowOf() scrolls the row into view, so it comes before the rectangle is read. The check
        // box lies about 12 pixels from the row's left edge.
        const int y = rowOf("Sphere").y();
        test::click(tree->viewport(), {tree->visualItemRect(item("Sphere")).left() + 12, y});
        COMPARE_ADDED("Cube(-Sphere), Torus");
        QVERIFY(EditorState::hasUnsavedChanges());

        chooseFor("Cube", {"Delete"});
        COMPARE_ADDED("Torus");
        window->sceneNodeSelected(sphere);
        QVERIFY2(!tree->currentItem(), "The tree forgets the descendants too");

        window->undo();
        COMPARE_ADDED("Cube(-Sphere), Torus");
        QCOMPARE(editor->selected(), cube);

        test::click(tree->viewport(), rowOf("World"));
        test::click(editor->find<QPushButton>("deleteBtn"));
        COMPARE_ADDED("Cube(-Sphere), Torus");
    }

    void draggingARowGivesANewParent()
    {
        const SceneNodePtr empty = add(&MainWindow::addEmpty);
        // With a turned parent of scale 2, the cube's own transform has to change for it to keep
        // its place in the world; its scale becomes half.
        empty->setTransform({{1, 2, 3}, QQuaternion::fromEulerAngles(0, 40, 0), {2, 2, 2}});
        const SceneNodePtr cube = add(&MainWindow::addCube);
        const QMatrix4x4 place = cube->getGlobalTransform();
        EditorState::markSaved();

        dragRow("Cube", rowOf("Empty"));
        QTRY_COMPARE(cube->getParent(), empty);
        COMPARE_ADDED("Empty(Cube)");
        COMPARE_NEAR(cube->getGlobalTransform(), place);
        QVERIFY(EditorState::hasUnsavedChanges());

        // Neither a descendant nor the empty space below the rows takes a node.
        dragRow("Empty", rowOf("Cube"));
        // The refused drop changes no parent to wait for, so the test waits for the selection that
        // the drag brings.
        QTRY_COMPARE(editor->selected(), empty);
        COMPARE_ADDED("Empty(Cube)");
        dragRow("Cube", rowOf("Cube") + QPoint(0, 100));
        QTRY_COMPARE(editor->selected(), cube);
        COMPARE_ADDED("Empty(Cube)");
    }

    void historySurvivesReparenting()
    {
        const SceneNodePtr cube = add(&MainWindow::addCube);
        const QVector3D start = cube->pos;
        EditorState::pushUndoCommand(new TransformSceneNodeCommand(cube, {{5, 0, 0}, {}}));
        const SceneNodePtr empty = add(&MainWindow::addEmpty);
        // The stack holds the adding of the cube, its move and the adding of the parent, but not
        // the new parentage. The first undo therefore takes the cube out together with Empty.
        reparent(cube, empty);

        window->undo();
        COMPARE_ADDED("");
        window->undo();
        COMPARE_NEAR(cube->getGlobalTransform().map(QVector3D()), start);
        window->undo();
        window->redo();
        QVERIFY2(!editor->selected(), "The cube's parent is not back in the scene yet");
        editor->drawFrame();

        window->redo();
        window->redo();
        COMPARE_ADDED("Empty(Cube)");
        COMPARE_NEAR(cube->getGlobalTransform().map(QVector3D()), QVector3D(5, 0, 0));
    }

    void transformsComeBackExactly()
    {
        const SceneNodePtr cube = add(&MainWindow::addCube);
        // Neither could be got back from a matrix: a scale of (-1, -2, 3) equals (1, 2, 3) with a
        // half turn about z, and a scale of 0 loses a direction. Undo therefore has to keep
        // position, rotation and scale as they were.
        const Transform mirrored{{1, 2, 3}, QQuaternion::fromEulerAngles(10, 20, 30), {-1, -2, 3}};
        const Transform flat{{0, 0, 0}, QQuaternion::fromEulerAngles(0, 90, 0), {1, 0, 1}};
        cube->setTransform(mirrored);

        EditorState::pushUndoCommand(new TransformSceneNodeCommand(cube, flat));
        QVERIFY(cube->getTransform() == flat);
        window->undo();
        QVERIFY(cube->getTransform() == mirrored);
    }

    void undoesATextureChange()
    {
        const SceneNodePtr cube = add(&MainWindow::addCube);
        const auto colorOfCube = [&] {
            // Draws anew at each call. The spot lies on the cube's front, off the middle where the
            // gizmo is drawn.
            return editor->drawFrame().pixelColor(
                editor->toViewport(cube->pos + QVector3D(-0.4f, -0.4f, 1)));
        };
        editor->drawFrame();
        const QColor plain = colorOfCube();

        EditorState::pushUndoCommand(
            new ChangeMaterialPropertyCommand(materialOf(cube), "diffuseTexture", "", redImage()));
        QVERIFY(colorOfCube().green() < plain.green() / 2);
        window->undo();
        COMPARE_NEAR(colorOfCube(), plain);

        // Redo now finds no property of that name and must not bring one back.
        materialOf(cube)->clearProperties();
        window->redo();
        QVERIFY(materialOf(cube)->getProperties().isEmpty());
    }

    void aDroppedModelLandsUnderTheCursor()
    {
        const QString model = test::testModel("OBJ/box.obj");
        window->clearSelection();
        test::dropText(editor->view(), editor->toViewport({3, 0, 2}), model);
        COMPARE_NEAR(editor->selected()->pos, QVector3D(3, 0, 2), 0.1f);

        // A spot on the cube's front, so the model has to land on the mesh and not on the ground
        // behind it.
        const QVector3D front = add(&MainWindow::addCube)->pos + QVector3D(0.3f, 0.3f, 1);
        editor->drawFrame();
        QMimeData fromFileManager;
        fromFileManager.setUrls({QUrl::fromLocalFile(model)});
        test::drop(editor->view(), editor->toViewport(front), fromFileManager);
        COMPARE_NEAR(editor->selected()->pos, front, 0.1f);

        test::dropText(editor->view(), {20, 20}, model);
        // Near the corner, with x expected at 0, the place doesn't follow the cursor.
        COMPARE_NEAR(editor->selected()->pos, QVector3D(0, 3.13f, 4.13f), 0.1f);

        editor->answers.expectMessage();
        test::dropText(editor->view(), {20, 20}, "/no/such/model.obj");
        QVERIFY(editor->answers.messages.last().contains("\"model.obj\""));
        // Three models and the cube; the file that couldn't be loaded adds no command.
        QCOMPARE(editor->undoStack()->count(), 4);
    }

    void aDroppedImageTexturesTheMeshUnderTheCursor()
    {
        const SceneNodePtr cube = add(&MainWindow::addCube);
        editor->drawFrame();
        EditorState::markSaved();

        test::dropText(editor->view(), {20, 20}, redImage());
        QVERIFY(!editor->selected() && !EditorState::hasUnsavedChanges());

        // From outside, it is copied into the world.
        test::dropText(editor->view(), editor->toViewport(cube->pos), redImage());
        const QString copy = QDir(currentProject->getFilePath()).filePath("Textures/red.png");
        QCOMPARE(materialValue(cube, "diffuseTexture").toString(), copy);
        QCOMPARE(test::readFile(copy), test::readFile(redImage()));
        QVERIFY(EditorState::hasUnsavedChanges());
    }

    void anImageOnItsWayToAPanelLeavesTheSelectionAlone()
    {
        const SceneNodePtr cube = add(&MainWindow::addCube);
        QMimeData image;
        image.setText(redImage());

        QDragEnterEvent enter({20, 20}, Qt::CopyAction, &image, Qt::LeftButton, {});
        QDragMoveEvent move({20, 20}, Qt::CopyAction, &image, Qt::LeftButton, {});
        QDragLeaveEvent leave;
        QApplication::sendEvent(editor->view(), &enter);
        QApplication::sendEvent(editor->view(), &move);
        QVERIFY(!editor->selected());
        QApplication::sendEvent(editor->view(), &leave);
        QCOMPARE(editor->selected(), cube);
    }

    void anAnimatedModelNamesItsFileRelativeToTheWorld()
    {
        // Makes the models' folder the world's folder, so the path of the chosen file is shortened
        // to what follows it.
        currentProject->setFilePath(test::testModel());
        editor->answers.expectFileDialog(test::testModel("FBX/animation_with_skeleton.fbx"));
        window->addMesh();

        QVERIFY(editor->selected()->getAnimation());
        QCOMPARE(editor->selected()->getAnimation()->getSkeletalAnimation()->source,
                 "FBX/animation_with_skeleton.fbx");
    }

private:
    static QString redImage()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = QDir::home().filePath("red.png");
        image.save(path);
        return path;
    }
};

TARNWICK_TEST_MAIN(NodesTest)
#include "nodes_test.moc"
