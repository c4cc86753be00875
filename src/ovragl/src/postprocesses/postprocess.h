#pragma once

#include "core/types.h"

#include <QString>

namespace ovra {

/// The textures of one frame, which are all of one size.
struct PostProcessContext
{
    Texture2DPtr depthTexture;
    /// The frame as the main pass drew it.
    Texture2DPtr sceneTexture;
    /// The result so far.
    Texture2DPtr finalTexture;
    /// The chain that is running, for an effect to draw its passes with.
    PostProcessChain* chain = nullptr;
};

/// An effect on the whole image. It is made, and its settings are changed, with the OpenGL context
/// of its chain current.
class PostProcess : public QEnableSharedFromThis<PostProcess>
{
public:
    virtual ~PostProcess() = default;

    /// The key under which worlds store the effect.
    QString getName() const { return name; }
    QString getDisplayName() const { return displayName; }

    /// Writes the context's final texture.
    virtual void process(PostProcessContext* /*context*/) {}
    /// Whether it starts again from the scene texture, and so discards the effects before it.
    virtual bool startsFromScene() const { return false; }

    /// Copies of the settings.
    virtual PropertyList getProperties() const { return {}; }
    /// Takes the value into the setting of the property's name, if there is one.
    virtual void setProperty(const Property* /*property*/) {}

protected:
    PostProcess(const QString& name, const QString& displayName);

    /// The program of a fragment shader in the effects' resource folder.
    static ShaderProgramPtr loadProgram(const QString& fragmentShaderName);
    static Texture2DPtr createWorkTexture();
    static PropertyPtr makeSetting(const QString& displayName, const QString& name, float value,
                                   float minValue, float maxValue);

private:
    QString name;
    QString displayName;
};

/// A new "bloom", "color_overlay", "radial_blur", "ssao", "fxaa" or "greyscale" effect. Null for
/// any other name.
PostProcessPtr createPostProcess(const QString& name);

} // namespace ovra
