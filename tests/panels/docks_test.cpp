// The Properties, Presets and post-process docks in the real window.

#include "commands/transformscenenodecommand.h"
#include "core/assetmanager.h"
#include "core/projectrecord.h"
#include "editorstate.h"
#include "graphics/texture2d.h"
#include "materials/custommaterial.h"
#include "panels/rowdriver.h"
#include "postprocesses/postprocesschain.h"
#include "render/scenerenderer.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "support/compare.h"
#include "support/editor/editor.h"
#include "support/files.h"
#include "widgets/panels/postprocesseswidget.h"
#include "widgets/panels/scenenodepropertieswidget.h"
#include "widgets/presets/presettabs.h"
#include "widgets/values/elidedlabel.h"
#include "widgets/values/valuerow.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>

using namespace ovra;
using namespace test;

namespace {

// Neither cast is checked: the node must be a mesh with a custom material.
CustomMaterialPtr materialOf(const SceneNodePtr& node)
{
    return node.staticCast<MeshNode>()->getMaterial().staticCast<CustomMaterial>();
}

// An unknown name gives an invalid QVariant, so a comparison with a real value fails instead of
// passing by chance.
QVariant valueOf(const CustomMaterialPtr& material, const QString& name)
{
    for (const PropertyPtr& property : material->sharedProperties()) {
        if (property->name == name)
            return property->getValue();
    }
    return {};
}

} // namespace

// Each test gets an editor of its own and works the rows of the dock as a user would, then looks
// at the node, the undo stack or the drawn picture. Values that a test sets straight on a node
// bypass the dock, so they don't count as edits.
class DocksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Editor> editor;
    // Outlives the single test, unlike the editor. The worlds made in it therefore have different
    // names: "Shared", "Other" and "Panels".
    QTemporaryDir folder;

    MainWindow* window() const { return editor->window(); }
    QWidget* dock() const { return editor->find<SceneNodePropertiesWidget>(); }
    // Searches the dock on every call, so it finds the right row after a selection has changed
    // what is shown. The helper is named in full because this member hides it.
    ValueRow* row(const QString& label) const { return test::row(dock(), label); }
    // A null node selects nothing, which empties the dock.
    void select(const SceneNodePtr& node) const { window()->sceneNodeSelected(node); }

    /// Adds a node, which selects it, and takes the world as saved.
    template <typename Node = SceneNode>
    QSharedPointer<Node> add(void (MainWindow::*slot)()) const
    {
        (window()->*slot)();
        // Adding a node is itself an edit. Without this, the next wasEdited() would report the
        // adding and not what the test did.
        EditorState::markSaved();
        // Null if the selected node isn't of the type asked for.
        return editor->selected().dynamicCast<Node>();
    }

    // Draws a new frame and reads the pixel at the node's origin. Whatever covers that point is
    // what it returns, be it another node or the gizmo.
    QColor colorOf(const SceneNodePtr& node) const
    {
        const QImage frame = editor->drawFrame();
        return frame.pixelColor(editor->toViewport(node->getGlobalPosition()));
    }

    QColor skyColor() const
    {
        const QImage frame = editor->drawFrame();
        // Near the top edge and an eighth from the left, where sky is expected: (100, 2) in a
        // frame 800 wide. Effects on the finished picture show here too.
        return frame.pixelColor(frame.width() / 8, 2);
    }

    template <typename Tab>
    void choosePreset(const QString& name, bool twice = false) const
    {
        Tab* tab = editor->find<Tab>();
        // A tab widget shows one page at a time, so the page must be in front before its entry can
        // be clicked.
        find<QTabWidget>(editor->find<QDockWidget>("presetsDock"))->setCurrentWidget(tab);
        clickEntry(tab, name, twice);
    }

    QWidget* addEffect(const QString& name) const
    {
        editor->find<QDockWidget>("postProcessesDock")->show();
        auto* effects = editor->find<PostProcessesWidget>();
        // The answer must be waiting before the click, because the menu opens during it.
        editor->answers.expectMenu({name});
        click(find<QToolButton>(effects, "addButton"));
        return effects;
    }

    /// Whether anything was edited since the last call.
    static bool wasEdited()
    {
        // Read first, then reset. A second call straight after this one returns false, so each
        // edit in a test needs its own check.
        const bool edited = EditorState::hasUnsavedChanges();
        EditorState::markSaved();
        return edited;
    }

private slots:
    void init()
    {
        editor = std::make_unique<Editor>();
        // The rows choose assets by file name, so the image must be registered before a test can
        // pick "green.png".
        AssetManager::addPath(writeImage(folder.filePath("green.png"), Qt::green));
        EditorState::markSaved();
    }

    void cleanup()
    {
        // The editor goes first, while the assets are still registered. The list is static and
        // would otherwise carry the paths of one test into the next.
        editor.reset();
        AssetManager::clear();
    }

    void showsTheBladesOfEachNodeWithinTheDock()
    {
        // The nodes are added while the array is built, from top to bottom, so all of them exist
        // before the loop selects the first. The last case has no node and expects no blades.
        const std::pair<SceneNodePtr, QStringList> cases[] = {
            {editor->scene()->rootNode, {"Fog", "World"}},
            {add(&MainWindow::addCube), {"Transformation", "Mesh Properties", "Material"}},
            {add(&MainWindow::addSpotLight), {"Transformation", "Light"}},
            {add(&MainWindow::addParticleSystem), {"Transformation", "Emitter"}},
            {add(&MainWindow::addViewer), {"Transformation"}},
            {{}, {}},
        };
        // This leaves 380 pixels, and the narrowest layout of every case must fit into them.
        constexpr int widthBesideScrollBar = 396 - 16;
        for (const auto& [node, titles] : cases) {
            select(node);
            QCOMPARE(bladeTitles(dock()), titles);
            // Merely showing a node must not count as an edit.
            QVERIFY(!wasEdited());

            const QStringList labels = rowLabels(dock());
            QVERIFY(dock()->minimumSizeHint().width() <= widthBesideScrollBar);
            // A label that is cut short fails with its own text as the message.
            for (const QString& label : labels)
                QVERIFY2(!find<ElidedLabel>(row(label), "label")->isElided(), qPrintable(label));
        }
    }

    void showingKeepsValuesOutsideTheRange()
    {
        // The row for the intensity ends at 10, so 25 can't be shown as it is.
        const auto light = add<LightNode>(&MainWindow::addSpotLight);
        light->intensity = 25;
        light->spotCutOffSoftness = 0;
        const auto cube = add(&MainWindow::addCube);
        materialOf(cube)->setValue("shininess", 5000.f);

        // Shows the cube, then the light, then nothing, so each node is both shown and left. A row
        // that wrote its clamped value back at either moment would turn 25 into 10 here.
        select(cube);
        select(light);
        QCOMPARE(shownNumber(row("Intensity")), 10);
        select({});
        QCOMPARE(light->intensity, 25);
        QCOMPARE(light->spotCutOffSoftness, 0);
        QCOMPARE(valueOf(materialOf(cube), "shininess"), 5000.f);
        QVERIFY(!wasEdited());
    }

    void nodesOfOneKindShareTheBladesButNotTheirValues()
    {
        const auto first = add(&MainWindow::addCube);
        const auto second = add(&MainWindow::addCube);
        // Set straight on the materials, so the rows have to read them when the node is shown. The
        // two nodes differ in each value that is compared below.
        materialOf(first)->setValue("shininess", 10.f);
        materialOf(second)->setValue("shininess", 90.f);
        first->setLocalPos({1, 2, 3});
        second->setLocalPos({4, 5, 6});

        select(first);
        QCOMPARE(shownNumber(row("Shininess")), 10);
        QCOMPARE(find<QDoubleSpinBox>(dock(), "xpos")->value(), 1);
        select(second);
        QCOMPARE(shownNumber(row("Shininess")), 90);
        QCOMPARE(find<QDoubleSpinBox>(dock(), "xpos")->value(), 4);
        QVERIFY(!wasEdited());

        // Each edit reaches the node shown, and only that.
        typeNumber(row("Shininess"), "42");
        pickColor(editor->answers, row("Diffuse Color"), Qt::cyan);
        QCOMPARE(valueOf(materialOf(second), "shininess").toFloat(), 42.f);
        QCOMPARE(valueOf(materialOf(second), "diffuseColor"), QColor(Qt::cyan));
        QCOMPARE(valueOf(materialOf(first), "shininess").toFloat(), 10.f);
        QVERIFY(valueOf(materialOf(first), "diffuseColor") != QColor(Qt::cyan));
        select(first);
        // The positions are shares of the slider's length. Its right end stands for 200, whatever
        // the value was before.
        dragSlider(row("Shininess"), 0.5, 1);
        QCOMPARE(valueOf(materialOf(first), "shininess").toFloat(), 200.f);
        QCOMPARE(valueOf(materialOf(second), "shininess").toFloat(), 42.f);
        // The drag is the latest undo step. Undoing it brings back the 10 from before the drag,
        // not a value passed on the way.
        editor->trigger("actionEditUndo");
        QCOMPARE(valueOf(materialOf(first), "shininess").toFloat(), 10.f);

        // Another kind of node, or another definition, has rows of its own.
        select(add(&MainWindow::addSpotLight));
        QCOMPARE(bladeTitles(dock()), QStringList({"Transformation", "Light"}));
        select(second);
        QCOMPARE(bladeTitles(dock()),
                 QStringList({"Transformation", "Mesh Properties", "Material"}));
    }

    void editsALight()
    {
        // The values are read from the node itself. wasEdited() after each change shows that a
        // colour, a slider and a typed number each mark the world on their own.
        const auto light = add<LightNode>(&MainWindow::addSpotLight);
        pickColor(editor->answers, row("Color"), Qt::cyan);
        QCOMPARE(light->lightColor, QColor(Qt::cyan));
        QVERIFY(wasEdited());
        dragSlider(row("Distance"), 0.5, 1);
        QCOMPARE(light->distance, 100);
        QVERIFY(wasEdited());
        typeNumber(find<QDoubleSpinBox>(dock(), "xpos"), "3");
        QCOMPARE(light->pos.x(), 3);
        QVERIFY(wasEdited());
    }

    void editsAnEmitter()
    {
        const auto emitter = add<ParticleSystemNode>(&MainWindow::addParticleSystem);
        typeNumber(row("Lifetime"), "2");
        typeNumber(row("Random Lifetime"), "0.5");
        // Changing the lifetime from 2 to 8 must leave the randomness alone. The variance is still
        // 1 and the row still shows 0.5 afterwards, so neither is scaled anew by the later
        // lifetime.
        typeNumber(row("Lifetime"), "8");
        select(emitter);
        QCOMPARE(emitter->lifeVariance, 1);
        QCOMPARE(shownNumber(row("Random Lifetime")), 0.5);

        // The starting state is read and not assumed, so the check holds for either default.
        const bool additive = emitter->getBlendMode();
        toggle(row("Use Additive Blending"));
        QCOMPARE(emitter->getBlendMode(), !additive);

        pickAsset(row("Particle Image"), "green.png");
        // Clearing the row leaves the emitter its last image, unlike the diffuse texture of a
        // material, which does go away.
        clearTexture(row("Particle Image"));
        QCOMPARE(emitter->texture->source, folder.filePath("green.png"));
    }

    void replacesAMeshAndKeepsItsMaterial()
    {
        const auto cube = add<MeshNode>(&MainWindow::addCube);
        // Taken before the pick, so that the mesh can be shown to be another one and the material
        // to be the very same object.
        const auto [mesh, material] = std::pair(cube->getMesh(), cube->getMaterial());
        AssetManager::addPath(testModel("OBJ/box.obj"));
        pickAsset(row("Mesh Path"), "box.obj");
        QVERIFY(cube->getMesh() && cube->getMesh() != mesh);
        QCOMPARE(cube->getMaterial(), material);
        QVERIFY(wasEdited());
    }

    void materialEditsReachThePicture()
    {
        const auto cube = add(&MainWindow::addCube);
        const auto shownColor = [&] {
            // Only the view forgets the selection. The dock still shows the cube, so its rows can
            // be used after this.
            editor->view()->setSelectedNode({}); // The gizmo would cover it.
            return colorOf(cube);
        };
        cube->setLocalPos(cube->pos + QVector3D(0, 2, 0));

        pickAsset(row("Diffuse Texture"), "green.png");
        // Each side of the comparison draws a frame of its own. The margin of 30 tells the green
        // texture from the shading of the plain cube, and the same margin must fail once the
        // texture is cleared.
        QVERIFY(shownColor().green() > shownColor().red() + 30);
        QVERIFY(wasEdited());
        clearTexture(row("Diffuse Texture"));
        QVERIFY(shownColor().green() < shownColor().red() + 30);
        pickColor(editor->answers, row("Emission Color"), Qt::red);
        QCOMPARE(shownColor().red(), 255);
        // Picking a texture or a colour marks the world as edited but adds no undo step.
        QCOMPARE(editor->undoStack()->count(), 1); // Adding the cube.
    }

    void aSliderDragIsOneUndoStep()
    {
        const CustomMaterialPtr material = materialOf(add(&MainWindow::addCube));
        const QVariant before = valueOf(material, "shininess");

        // The slider is dragged to both ends, 200 * 1 = 200 and 200 * 0 = 0.
        for (const double end : {1.0, 0.0}) {
            dragSlider(row("Shininess"), 0.6, end);
            QCOMPARE(valueOf(material, "shininess").toFloat(), float(200 * end));
            // Adding the cube and the drag make two, however many moves the drag had. In the
            // second round the count is two again, since the new drag replaces the one that was
            // undone.
            QCOMPARE(editor->undoStack()->count(), 2);
            editor->trigger("actionEditUndo");
            QCOMPARE(valueOf(material, "shininess"), before);
            QCOMPARE(float(shownNumber(row("Shininess"))), before.toFloat());
            // add() took the world as saved with the cube in it, so undoing the drag leads back to
            // exactly that state.
            QVERIFY(!EditorState::hasUnsavedChanges());
        }

        // A click that moves nothing keeps the redo step.
        typeNumber(row("Shininess"), "0");
        // The last round left an undone drag that can be redone. A typed number adds no undo step,
        // and a drag from 0 to 0 must add none either, since a new command would drop the redo
        // step.
        dragSlider(row("Shininess"), 0, 0);
        QVERIFY(editor->undoStack()->canRedo());
    }

    void anEditChangesOnlyItsOwnNodesMaterial()
    {
        window()->closeProject();
        window()->newProject("Shared", folder.filePath("Shared"));
        window()->addCube();
        window()->addCube();
        window()->saveScene();
        // A copy, because the record has to be put back after the world is closed, to open the
        // same one again.
        const ProjectRecord saved = *currentProject;
        window()->closeProject();
        *currentProject = saved;
        window()->openProject();

        // Read from the document, they hold each value once.
        const CustomMaterialPtr edited = materialOf(editor->scene()->meshes.at(1));
        const CustomMaterialPtr other = materialOf(editor->scene()->meshes.at(2));
        QVERIFY(!edited->sharedProperties().isEmpty());
        // The lists hold pointers, so equal lists mean that both materials use the same property
        // objects. This is the state in which an edit could leak from one cube to the other.
        QCOMPARE(edited->sharedProperties(), other->sharedProperties());
        const QVariant before = valueOf(other, "shininess");

        // The two added cubes are at 1 and 2, behind the mesh that a new world brings along.
        select(editor->scene()->meshes.at(1));
        dragSlider(row("Shininess"), 0.5, 1.0);
        // The typed scale adds no undo step, so the undo below takes back the drag and leaves the
        // scale at 3, as the reopened world shows.
        typeNumber(row("Texture Scale"), "3");
        QCOMPARE(valueOf(edited, "shininess"), 200.f);
        // The undo command edits the material that it was made for, whichever node is shown.
        select(editor->scene()->meshes.at(2));
        editor->trigger("actionEditUndo");
        QCOMPARE(valueOf(edited, "shininess"), before);
        editor->trigger("actionEditRedo");
        QCOMPARE(valueOf(edited, "shininess"), 200.f);
        QCOMPARE(valueOf(other, "shininess"), before);
        // The row belongs to the node shown, so a redo on the other material must not put 200 into
        // it.
        QCOMPARE(shownNumber(row("Shininess")), before.toDouble());

        window()->saveScene();
        window()->closeProject();
        *currentProject = saved;
        window()->openProject();
        // Fetched again, since the reopened world has new nodes. Each cube must come back with its
        // own values, so the edited one was no longer stored as sharing them.
        const QList<MeshNodePtr> meshes = editor->scene()->meshes;
        QCOMPARE(valueOf(materialOf(meshes.at(1)), "shininess"), 200.f);
        QCOMPARE(valueOf(materialOf(meshes.at(1)), "textureScale"), 3.f);
        QCOMPARE(valueOf(materialOf(meshes.at(2)), "shininess"), before);
        QCOMPARE(valueOf(materialOf(meshes.at(2)), "textureScale"), 1.f);
    }

    void aStepStartsFromWhereTheHistoryLeftTheNode()
    {
        const auto cube = add(&MainWindow::addCube);
        const float start = cube->pos.y();
        const auto stepUp = [&] {
            // The key makes the spin box add one to the number it holds, so that number must have
            // followed the history.
            QTest::keyClick(find<QDoubleSpinBox>(dock(), "ypos"), Qt::Key_Up);
        };

        // Moves the cube behind the dock's back. The height goes from the start to 20, steps to
        // 21, returns to the start by the undo and steps to start + 1. A box that kept its own
        // number would go on from 20 or 21. The step itself adds no command, so one undo takes
        // back the whole move.
        EditorState::pushUndoCommand(new TransformSceneNodeCommand(cube, {{0, 20, 0}}));
        stepUp();
        QCOMPARE(cube->pos.y(), 21);
        editor->trigger("actionEditUndo");
        stepUp();
        COMPARE_NEAR(cube->pos.y(), start + 1);
    }

    void anotherDefinitionStartsAfreshOnEveryNode()
    {
        // Paints plain blue without any red or green, so other colours in the picture must come
        // from behind the cube.
        writeFile(folder.filePath("flat.frag"), "#version 150\nout vec4 color;\n"
                                                "void main() { color = vec4(0, 0, 1, 1); }");
        AssetManager::addPath(writeFile(folder.filePath("flat.v2.shader"), R"({
            "name": "Something else", "blendMode": "add", "fragment_shader": "flat.frag",
            "vertex_shader": ":/assets/shaders/surface.vert",
            "uniforms": [{"displayName": "Glow", "name": "glow", "type": "float"}]})"));
        const auto cube = add(&MainWindow::addCube);
        cube->setLocalPos(cube->pos + QVector3D(0, 2, 0));
        pickAsset(row("Diffuse Texture"), "green.png");
        window()->duplicateNode();
        // The duplicate is the selected node. Far below, it can't add its own light to the pixel
        // that is read at the original.
        editor->selected()->setLocalPos({0, -100, 0});
        EditorState::markSaved();

        // Chosen on the duplicate, while the checks on the texture and the colour below look at
        // the original: the choice must reach both.
        chooseItem(row("Shader"), "flat.v2");
        QCOMPARE(rowLabels(dock()), QStringList({"Mesh Path", "Shader", "Glow"}));
        // The list goes by the file name without ".shader", dots included, and not by the "name"
        // in the definition.
        QCOMPARE(find<QComboBox>(row("Shader"))->currentText(), "flat.v2");
        QVERIFY(!materialOf(cube)->getTexture("u_diffuseTexture"));
        QVERIFY(wasEdited());
        // Added to what lies behind it, instead of covering that.
        QCOMPARE(colorOf(cube).blue(), 255);
        // The shader gives no red, so any red here is what lies behind, shining through.
        QVERIFY(colorOf(cube).red() > 0);
    }

    void aMaterialPresetSparesTheReplacedMaterial()
    {
        const auto original = add(&MainWindow::addCube);
        // Typed before duplicating, so that both cubes start from a material with 77.
        typeNumber(row("Shininess"), "77");
        window()->duplicateNode();
        EditorState::markSaved();

        choosePreset<MaterialSets>("Brick");
        QVERIFY(wasEdited());
        const CustomMaterialPtr brick = materialOf(editor->selected());
        QVERIFY(brick->getTexture("u_diffuseTexture"));
        // An edit after the preset must land in the new material. The original keeps its 77 and
        // its name.
        typeNumber(row("Shininess"), "5");
        QCOMPARE(valueOf(brick, "shininess"), 5.f);
        QCOMPARE(valueOf(materialOf(original), "shininess"), 77.f);
        QCOMPARE(materialOf(original)->getName(), "Default");

        add(&MainWindow::addPointLight);
        // A light has no material to replace, so the preset must do nothing and leave the world
        // unedited.
        choosePreset<MaterialSets>("Brick");
        QVERIFY(!wasEdited());
    }

    void aPrimitiveNeedsADoubleClick()
    {
        // A single click only highlights the entry. With the second argument it is a double click,
        // which adds the node and selects it.
        choosePreset<ModelPresets>("Sphere");
        QVERIFY(!wasEdited());
        choosePreset<ModelPresets>("Torus", true);
        QCOMPARE(editor->selected()->getName(), "Torus");
    }

    void skyFollowsPresetsFacesAndColour()
    {
        const ScenePtr scene = editor->scene();
        select(scene->rootNode);
        toggle(row("Fog Enabled"));
        // A colour that the preset has to replace. The white found below can then not be left over
        // from before.
        pickColor(editor->answers, row("Sky Color"), Qt::red);

        choosePreset<SkyPresets>("Hamarikyu");
        // The label of a preset and the folder of its pictures need not match.
        QCOMPARE(scene->skyBoxLeft, ":/content/skies/alternative/ame_desert/left.png");
        QCOMPARE(scene->skyColor, QColor(Qt::white));
        QVERIFY(scene->skyTexture);

        const QStringList faces = {"Front", "Back", "Top", "Bottom", "Left", "Right"};
        for (const QString& face : faces) {
            chooseItem(row("Skybox View"), face);
            // Before the drop, the row names the preset's own picture for the chosen face,
            // "left.png" for "Left". This shows that the row follows the choice.
            QCOMPARE(find<QLabel>(dock(), "imagename")->text(), face.toLower() + ".png");
            // The drop goes to the face chosen just before. All six are replaced, so the sky is
            // green whichever way the view looks.
            dropText(row("Skybox Texture"), {5, 5}, folder.filePath("green.png"));
        }
        COMPARE_NEAR(skyColor(), QColor(Qt::green));

        // With every face cleared, the plain sky colour shows again.
        for (const QString& face : faces) {
            chooseItem(row("Skybox View"), face);
            clearTexture(row("Skybox Texture"));
        }
        pickColor(editor->answers, row("Sky Color"), Qt::blue);
        COMPARE_NEAR(skyColor(), QColor(Qt::blue));
    }

    void effectsAreAddedAndEdited()
    {
        select(editor->scene()->rootNode);
        // On a white sky the magenta that is read below can only come from the overlay.
        pickColor(editor->answers, row("Sky Color"), Qt::white);
        EditorState::markSaved();

        QWidget* effects = addEffect("Color Overlay");
        // The first effect is there from the start, and a new one is added behind it.
        QCOMPARE(bladeTitles(effects), QStringList({"Fxaa Post Processing", "Color Overlay"}));
        QVERIFY(wasEdited());
        pickColor(editor->answers, test::row(effects, "Color"), Qt::magenta);
        COMPARE_NEAR(skyColor(), QColor(Qt::magenta));
        QVERIFY(wasEdited());
    }

    void anotherWorldStartsWithNoPresetChosen()
    {
        window()->addCube();
        choosePreset<MaterialSets>("Brick");
        choosePreset<SkyPresets>("Field");
        // Qt keeps the current item and the selected items apart, and either can mark an entry.
        // Both are collected, so an entry may be listed twice, and an empty result means that both
        // were reset in every list.
        const auto highlighted = [this] {
            QStringList entries;
            for (const QListWidget* list :
                 editor->find<QDockWidget>("presetsDock")->findChildren<QListWidget*>()) {
                if (list->currentItem())
                    entries.append(list->currentItem()->text());
                for (const QListWidgetItem* item : list->selectedItems())
                    entries.append(item->text());
            }
            return entries;
        };
        QVERIFY(highlighted().contains("Brick") && highlighted().contains("Field"));

        // Takes the world as saved before it is closed, as its edits don't matter here.
        EditorState::markSaved();
        window()->closeProject();
        window()->newProject("Other", folder.filePath("Other"));
        QCOMPARE(highlighted(), QStringList());
    }

    void effectsBelongToAWorldInTheEditor()
    {
        // The toolkit's menu of docks shows and hides it through this action.
        auto* dock = editor->find<QDockWidget>("postProcessesDock");
        QAction* toggle = dock->toggleViewAction();
        toggle->trigger();
        QVERIFY(dock->isVisible());

        // The values fit the dock's width, also where the window leaves it little.
        dock->setFloating(true);
        // The check below makes sure that the dock really became this narrow. If a minimum width
        // held it open, the labels would prove nothing.
        dock->resize(230, dock->height());
        // The resize passes through the window system and the layout, so the events need a moment
        // to arrive.
        QTest::qWait(100);
        QVERIFY(dock->width() < 250);
        for (const ElidedLabel* label : dock->findChildren<ElidedLabel*>("label"))
            QVERIFY2(!label->isElided(), qPrintable(label->text()));
        dock->setFloating(false);
        const auto* scrollArea = find<QScrollArea>(dock, "scrollArea");
        QVERIFY(!scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(scrollArea->widget()->width() <= scrollArea->viewport()->width());
        // The right edge of each row, in the coordinates of the viewport, must not lie beyond the
        // viewport's own.
        for (const ValueRow* row : dock->findChildren<ValueRow*>())
            QVERIFY(row->mapTo(scrollArea->viewport(), QPoint(row->width(), 0)).x()
                    <= scrollArea->viewport()->width());

        // Each workspace is left for the editor again, so the dock must come back as often as it
        // goes, with its action enabled along with it.
        for (const Workspace workspace : {Workspace::Worlds, Workspace::Player}) {
            window()->switchWorkspace(workspace);
            QVERIFY(!dock->isVisible() && !toggle->isEnabled());
            window()->switchWorkspace(Workspace::Editor);
            QVERIFY(dock->isVisible() && toggle->isEnabled());
        }

        // Fetched while the world is open, to look at the same chain after it is closed.
        const PostProcessChainPtr chain = editor->view()->getRenderer()->getPostProcessChain();
        window()->closeProject();
        QVERIFY(!dock->isVisible() && !toggle->isEnabled());
        auto* effects = editor->find<PostProcessesWidget>();
        const int count = chain->getPostProcesses().size();
        QAction bloom("Bloom");
        // Calls the slot as the menu would, but with no world open. Neither the chain nor the
        // blades may grow, and nothing may count as edited.
        effects->addPostProcess(&bloom);
        QCOMPARE(chain->getPostProcesses().size(), count);
        QCOMPARE(bladeTitles(effects).size(), count);
        QVERIFY(!wasEdited());
    }

    void editsSurviveSavingAndReopening()
    {
        window()->closeProject();
        window()->newProject("Panels", folder.filePath("Panels"));
        // The edits go through a different panel or kind of node each time, and each value differs
        // from the others, so a mix-up would show after reopening.
        select(editor->scene()->rootNode);
        typeNumber(row("Fog End"), "321");
        choosePreset<SkyPresets>("Field");
        window()->addParticleSystem();
        typeNumber(row("Random Speed"), "0.25");
        window()->addSphere();
        choosePreset<MaterialSets>("Brick");
        // Typed after the preset, which puts in a material of its own; before it, the 7 would go
        // to the replaced one.
        typeNumber(row("Texture Scale"), "7");
        typeNumber(test::row(addEffect("Bloom"), "Threshold"), "0.75");

        window()->saveScene();
        // The record must be kept before closing and put back before opening, or there is no
        // telling which world to open.
        const ProjectRecord saved = *currentProject;
        window()->closeProject();
        *currentProject = saved;
        window()->openProject();

        const ScenePtr scene = editor->scene();
        select(scene->rootNode);
        QCOMPARE(shownNumber(row("Fog End")), 321);
        QVERIFY(scene->skyTexture);
        select(scene->particleSystems.first());
        QCOMPARE(shownNumber(row("Random Speed")), 0.25);
        // The sphere was added last, so it is the last of the meshes.
        select(scene->meshes.last());
        QCOMPARE(shownNumber(row("Texture Scale")), 7);
        QVERIFY(materialOf(editor->selected())->getTexture("u_normalTexture"));
        const QWidget* effects = editor->find<PostProcessesWidget>();
        QCOMPARE(bladeTitles(effects), QStringList({"Fxaa Post Processing", "Bloom"}));
        QCOMPARE(shownNumber(test::row(effects, "Threshold")), 0.75);
        // Neither opening the world nor showing its nodes and effects may mark it as edited.
        QVERIFY(!wasEdited());
    }
};

TARNWICK_TEST_MAIN(DocksTest)
#include "docks_test.moc"
