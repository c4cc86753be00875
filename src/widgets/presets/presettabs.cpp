/*
 * Fills three icon lists and turns a click on an entry into a change of the world. Models are
 * found again by their text, while materials and skies use the index stored in the item to look
 * into a list that grows with the entries. Materials and models are handed to the main window; a
 * sky is written to the scene directly, inside changeSky(), which also does the bookkeeping that
 * follows. Without a main window a click has no effect.
 */
#include "widgets/presets/presettabs.h"

#include "core/paths.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "graphics/texture2d.h"
#include "mainwindow.h"
#include "scenegraph/scene.h"

#include <QDir>
#include <QListWidget>

#include <functional>

namespace {

constexpr struct
{
    const char* name;
    void (MainWindow::*add)();
} primitives[] = {
    {"Plane", &MainWindow::addPlane},       {"Cube", &MainWindow::addCube},
    {"Cylinder", &MainWindow::addCylinder}, {"Sphere", &MainWindow::addSphere},
    {"Torus", &MainWindow::addTorus},
};

int indexOf(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toInt();
}

} // namespace

ModelPresets::ModelPresets(QWidget* parent) : PresetList("ModelPresets", "modelsSets", 88, parent)
{
    for (const auto& primitive : primitives) {
        const QString name = primitive.name;
        // "Torus" gets the picture app/modelpresets/torus.png.
        addModel(name, "app/modelpresets/" + name.toLower() + ".png");
    }
    connect(list, &QListWidget::doubleClicked, this, &ModelPresets::onPrimitiveSelected);
}

void ModelPresets::addModel(const QString& name, const QString& iconPath)
{
    addEntry(name, ovra::getAbsoluteAssetPath(iconPath));
}

// The text decides, not the position, so an entry from addModel() whose name is not in the table
// does nothing.
void ModelPresets::onPrimitiveSelected(const QModelIndex& itemIndex)
{
    const QString name = itemIndex.data().toString();
    for (const auto& primitive : primitives) {
        if (mainWindow && name == primitive.name)
            std::invoke(primitive.add, mainWindow);
    }
}

MaterialSets::MaterialSets(QWidget* parent)
    : PresetList("MaterialSets", "materialPresets", 64, parent)
{
    connect(list, &QListWidget::itemClicked, this, &MaterialSets::applyMaterialPreset);
    loadPresets();
}

void MaterialSets::loadPresets()
{
    MaterialPresetReader reader;
    const QDir folder(ovra::getAbsoluteAssetPath("app/content/materials"));
    // Subfolders are not entered. A missing folder yields an empty list, and so an empty tab.
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
        addPreset(reader.readMaterialPreset(file.absoluteFilePath()));
}

// Both lists must grow together, because applyMaterialPreset() uses the item's index for presets
// without checking it.
void MaterialSets::addPreset(const MaterialPreset& preset)
{
    presets.append(preset);
    addEntry(preset.name, preset.icon);
}

void MaterialSets::applyMaterialPreset(const QListWidgetItem* item)
{
    if (mainWindow)
        mainWindow->applyMaterialPreset(presets[indexOf(item)]);
}

SkyPresets::SkyPresets(QWidget* parent) : PresetList("SkyPresets", "skyList", 64, parent)
{
    list->setStyleSheet("font-size: 8pt");
    const QString skies = ":/content/skies/alternative/";
    addSkyItem(skies + "cove/front.jpg", "Cove");
    addSkyItem(skies + "ame_desert/front.png", "Hamarikyu");
    addSkyItem(skies + "yokohama/front.jpg", "Bay");
    addSkyItem(skies + "field/front.jpg", "Field");
    addSkyItem(skies + "creek/front.jpg", "Creek");
    connect(list, &QListWidget::itemClicked, this, &SkyPresets::applyCubeSky);
}

// The path serves twice: as the entry's picture, and as the front face from which applyCubeSky()
// derives the others.
void SkyPresets::addSkyItem(const QString& iconPath, const QString& name)
{
    cubeSkies.append(iconPath);
    addEntry(name, iconPath);
}

// Wraps a change to the sky in what has to surround it: a scene must exist, the context is held
// from before the change until the end, and the edit is marked as unsaved afterwards.
template <typename Change>
void SkyPresets::changeSky(Change change)
{
    const ovra::ScenePtr scene = mainWindow ? mainWindow->getScene() : nullptr;
    if (!scene)
        return;

    const ViewportContext context;
    change(*scene);
    // Replaces whatever sky colour the scene had before the preset was chosen.
    scene->setSkyColor(Qt::white);
    EditorState::markChanged();

    // The World panel would go on showing the old sky.
    if (mainWindow->getSelectedNode() == scene->rootNode)
        mainWindow->sceneNodeSelected(scene->rootNode);
}

void SkyPresets::applyCubeSky(const QListWidgetItem* item)
{
    // Folder and suffix come from the front face: for ":/content/skies/alternative/cove/front.jpg"
    // the top is ":/content/skies/alternative/cove/top.jpg". All six pictures of a sky therefore
    // need the same suffix.
    const QFileInfo front(cubeSkies[indexOf(item)]);
    const auto face = [&](const char* side) {
        return front.path() + '/' + side + '.' + front.suffix();
    };
    // Runs before changeSky() returns, so it may capture the local names by reference.
    changeSky([&](ovra::Scene& scene) {
        scene.skyBoxFront = face("front");
        scene.skyBoxBack = face("back");
        scene.skyBoxTop = face("top");
        scene.skyBoxBottom = face("bottom");
        scene.skyBoxLeft = face("left");
        scene.skyBoxRight = face("right");
        // Comes after all six paths are set, so that no face of the previous sky is loaded with
        // the new ones.
        scene.loadSkyBox();
    });
}

void SkyPresets::applySky(const QListWidgetItem* item)
{
    changeSky([&](ovra::Scene& scene) {
        scene.setSkyTexture(ovra::Texture2D::load(skyImages.value(indexOf(item)), false));
    });
}
