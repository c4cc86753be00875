#pragma once

#include "core/types.h"

#include <QMatrix4x4>
#include <QString>

namespace ovra {

/// The textures of one frame, which are all of one size.
struct PostProcessContext
{
    Texture2DPtr depthTexture;
    /// The frame as the main pass drew it.
    Texture2DPtr sceneTexture;
    /// Where the chain leaves the finished picture.
    Texture2DPtr finalTexture;
    /// The projection of the frame, with which the depths were drawn.
    QMatrix4x4 projMatrix;

    // Set by the chain for each effect in turn.
    /// The picture so far: the scene for the first effect, the result of the one before for the
    /// others. An effect reads it.
    Texture2DPtr inputTexture;
    /// Where the effect draws its result. It is never the input.
    Texture2DPtr outputTexture;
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

    /// Draws the context's input, changed, into its output. By itself it passes the picture on.
    virtual void process(PostProcessContext* context);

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
