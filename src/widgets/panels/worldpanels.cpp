/*
 * Binds rows to the fields of a scene, so that loading and editing run through ObjectBlade. The
 * skybox row differs: it is bound to whichever face the combo box has selected, through a pointer
 * to member that is looked up at each load and edit.
 */
#include "widgets/panels/worldpanels.h"

#include "editor/viewportcontext.h"
#include "scenegraph/scene.h"
#include "widgets/values/texturepickerwidget.h"

using ovra::Scene;

namespace {

constexpr struct
{
    const char* name;
    QString Scene::*path;
} skyFaces[] = {
    {"Front", &Scene::skyBoxFront},   {"Back", &Scene::skyBoxBack}, {"Top", &Scene::skyBoxTop},
    {"Bottom", &Scene::skyBoxBottom}, {"Left", &Scene::skyBoxLeft}, {"Right", &Scene::skyBoxRight},
};

} // namespace

FogPropertyWidget::FogPropertyWidget()
{
    bindCheckBox("Fog Enabled", &Scene::fogEnabled);
    bindColor("Fog Color", &Scene::fogColor);
    bindSlider("Fog Start", 0, 1000, &Scene::fogStart);
    bindSlider("Fog End", 0, 1000, &Scene::fogEnd);
    bindCheckBox("Enable Shadows", &Scene::shadowEnabled);
}

WorldPropertyWidget::WorldPropertyWidget()
{
    setPanelTitle("Sky and Lighting");
    // Shows the field but writes through the scene's setter, unlike the fog colour, which is
    // assigned directly.
    bindColor("Sky Color", &Scene::skyColor, &Scene::setSkyColor);
    bindColor("Ambient Color", &Scene::ambientColor, &Scene::setAmbientColor);
    // Gives face its first value, which the functions bound below dereference.
    setupViewSelector();

    faceTexture = addTexturePicker("Skybox Texture");
    bind(
        faceTexture, &TexturePickerWidget::setTexture, &TexturePickerWidget::valueChanged,
        [this](const Scene& scene) { return scene.*face; },
        [this](Scene& scene, const QString& path) { onSkyTextureChanged(scene, path); });
}

void WorldPropertyWidget::setupViewSelector()
{
    ComboBoxWidget* selector = addComboBox("Skybox View");
    for (const auto& skyFace : skyFaces)
        selector->addItem(skyFace.name);
    face = skyFaces[0].path;
    // Connected after the names are added, so filling the box does not reach the slot.
    connect(selector, &ComboBoxWidget::currentIndexChanged, this,
            &WorldPropertyWidget::viewTextureSlotChanged);
}

void WorldPropertyWidget::viewTextureSlotChanged(const QString& faceName)
{
    for (const auto& skyFace : skyFaces) {
        if (faceName == skyFace.name)
            face = skyFace.path;
    }
    // Without a scene the choice is still kept, and the next setScene() loads that face.
    if (const Scene* scene = getObject())
        faceTexture->setTexture(scene->*face);
}

void WorldPropertyWidget::onSkyTextureChanged(Scene& scene, const QString& path) const
{
    // Stored before the sky is loaded again, so that loading finds the new path.
    scene.*face = path;
    const ViewportContext context;
    scene.loadSkyBox();
}
