/*
 * Holds what the effects share and the factory that makes them by name. The helpers serve the
 * effects' member initialisers and property lists, so programs and work textures are made along
 * with the effect. An effect that overrides nothing still works, as a plain copy.
 */
#include "postprocesses/postprocess.h"

#include "animation/property.h"
#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "postprocesses/bloompostprocess.h"
#include "postprocesses/coloroverlaypostprocess.h"
#include "postprocesses/fxaapostprocess.h"
#include "postprocesses/greyscalepostprocess.h"
#include "postprocesses/postprocesschain.h"
#include "postprocesses/radialblurpostprocess.h"
#include "postprocesses/ssaopostprocess.h"

namespace ovra {

PostProcess::PostProcess(const QString& name, const QString& displayName)
    : name(name), displayName(displayName)
{}

// An override must fill the output as well, because the chain hands that texture to the next
// effect as its input.
void PostProcess::process(PostProcessContext* context)
{
    context->chain->blit(context->inputTexture, context->outputTexture);
}

ShaderProgramPtr PostProcess::loadProgram(const QString& fragmentShaderName)
{
    const QString folder = ":assets/shaders/postprocesses/";
    // The effects share one vertex shader. The leading colon makes these Qt resource paths.
    return loadShaderProgram(folder + "default.vs", folder + fragmentShaderName);
}

Texture2DPtr PostProcess::createWorkTexture()
{
    // The size is provisional: effects resize the texture to suit the input before they draw into
    // it.
    return Texture2D::create(100, 100, GL_RGBA);
}

PropertyPtr PostProcess::makeSetting(const QString& displayName, const QString& name, float value,
                                     float minValue, float maxValue)
{
    const auto property = makeProperty<FloatProperty>(displayName, name, value);
    property->minValue = minValue;
    property->maxValue = maxValue;
    return property;
}

PostProcessPtr createPostProcess(const QString& name)
{
    // These keys must match the names that the constructors pass to PostProcess, or a stored name
    // would not bring its effect back.
    if (name == "bloom")
        return BloomPostProcess::create();
    if (name == "color_overlay")
        return ColorOverlayPostProcess::create();
    if (name == "radial_blur")
        return RadialBlurPostProcess::create();
    if (name == "ssao")
        return SSAOPostProcess::create();
    if (name == "fxaa")
        return FxaaPostProcess::create();
    if (name == "greyscale")
        return GreyscalePostProcess::create();
    return {};
}

} // namespace ovra
