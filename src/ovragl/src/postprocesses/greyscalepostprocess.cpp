#include "postprocesses/greyscalepostprocess.h"

#include "postprocesses/postprocesschain.h"

namespace ovra {

GreyscalePostProcess::GreyscalePostProcess() : PostProcess("greyscale", "GreyScale") {}

void GreyscalePostProcess::process(PostProcessContext* context)
{
    context->chain->blit(context->sceneTexture, context->finalTexture, program.data());
}

} // namespace ovra
