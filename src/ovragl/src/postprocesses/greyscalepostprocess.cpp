/*
 * Draws the input through one shader that needs no uniforms, and keeps the base class's empty
 * settings.
 */
#include "postprocesses/greyscalepostprocess.h"

#include "postprocesses/postprocesschain.h"

namespace ovra {

GreyscalePostProcess::GreyscalePostProcess() : PostProcess("greyscale", "GreyScale") {}

void GreyscalePostProcess::process(PostProcessContext* context)
{
    context->chain->blit(context->inputTexture, context->outputTexture, program.data());
}

} // namespace ovra
