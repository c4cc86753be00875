/*
 * Runs one shader twice, from the input to a work texture and from there to the output, because a
 * pass must not read the texture it draws into.
 */
#include "postprocesses/radialblurpostprocess.h"

#include "animation/property.h"
#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "postprocesses/postprocesschain.h"

namespace ovra {

RadialBlurPostProcess::RadialBlurPostProcess() : PostProcess("radial_blur", "Radial Blur") {}

void RadialBlurPostProcess::process(PostProcessContext* context)
{
    // blit takes its viewport from the target, so a smaller work texture would lose detail.
    workTexture->resize(context->inputTexture->getWidth(), context->inputTexture->getHeight());
    program->use();
    // Set once for both passes, as the program keeps its uniforms between draws.
    program->set("u_blurSize", blurScale);
    // The second pass fills the gaps between the samples of the first.
    context->chain->blit(context->inputTexture, workTexture, program.data());
    context->chain->blit(workTexture, context->outputTexture, program.data());
}

PropertyList RadialBlurPostProcess::getProperties() const
{
    return {makeSetting("Blur Scale", "blur_scale", blurScale, 0.1f, 10)};
}

void RadialBlurPostProcess::setProperty(const Property* property)
{
    if (property->name == "blur_scale")
        blurScale = property->getValue().toFloat();
}

} // namespace ovra
