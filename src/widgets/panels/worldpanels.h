#pragma once

// The blades that stand for the root node: they edit its scene.

#include "core/types.h"
#include "widgets/panels/objectblade.h"

/// The fog, and the switch for all shadows.
class FogPropertyWidget : public ObjectBlade<ovra::Scene>
{
public:
    FogPropertyWidget();

    void setScene(const ovra::ScenePtr& scene) { setObject(scene); }
};

/// The sky and the ambient light. One texture row serves the six faces of the sky.
class WorldPropertyWidget : public ObjectBlade<ovra::Scene>
{
public:
    WorldPropertyWidget();

    void setScene(const ovra::ScenePtr& scene) { setObject(scene); }

private:
    void setupViewSelector();
    void viewTextureSlotChanged(const QString& faceName);
    void onSkyTextureChanged(ovra::Scene& scene, const QString& path) const;

    TexturePickerWidget* faceTexture = nullptr;
    /// The face that the texture row shows and edits.
    QString ovra::Scene::*face = nullptr;
};
