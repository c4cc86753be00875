#include "postprocesses/fxaapostprocess.h"

#include "animation/property.h"
#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "postprocesses/postprocesschain.h"

namespace ovra {

FxaaPostProcess::FxaaPostProcess() : PostProcess("fxaa", "Fxaa Post Processing") {}

void FxaaPostProcess::process(PostProcessContext* context)
{
    const int width = context->inputTexture->getWidth();
    const int height = context->inputTexture->getHeight();
    // One pass copies the input, and gives the antialiasing its picture with the luma in alpha.
    toneMappedTexture->resize(width, height);
    context->chain->blit(context->inputTexture, context->outputTexture, toneMappingProgram.data(),
                         toneMappedTexture);

    // The shader leaves all but the edges as they were copied. Discarding is the only way out of a
    // shader that saves a software renderer any time, and it saves most of this effect's.
    fxaaProgram->use();
    fxaaProgram->set("u_screenSize", QVector2D(1.0f / width, 1.0f / height));
    context->chain->blit(toneMappedTexture, context->outputTexture, fxaaProgram.data());
}

PropertyList FxaaPostProcess::getProperties() const
{
    return {makeProperty<IntProperty>("Quality", "quality", quality)};
}

void FxaaPostProcess::setProperty(const Property* property)
{
    if (property->name == "quality")
        quality = property->getValue().toInt();
}

} // namespace ovra
