#include "postprocesses/postprocesschain.h"

#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "postprocesses/fxaapostprocess.h"

namespace ovra {

PostProcessChain::PostProcessChain() : gl(currentGl()), postProcesses{FxaaPostProcess::create()} {}

PostProcessChainPtr PostProcessChain::create()
{
    return PostProcessChainPtr(new PostProcessChain);
}

void PostProcessChain::createRenderTarget()
{
    renderTarget = RenderTarget::create(100, 100);
    renderTarget->detachDepthRenderBuffer();
}

void PostProcessChain::process(PostProcessContext* context)
{
    context->chain = this;

    // Nothing that is drawn before the last effect to start from the scene would be seen.
    int first = postProcesses.size() - 1;
    while (first >= 0 && !postProcesses.at(first)->startsFromScene())
        --first;
    if (first < 0)
        blit(context->sceneTexture, context->finalTexture);

    for (int i = std::max(first, 0); i < postProcesses.size(); ++i)
        postProcesses.at(i)->process(context);
}

void PostProcessChain::blit(const Texture2DPtr& source, const Texture2DPtr& target,
                            ShaderProgram* program)
{
    if (!renderTarget)
        createRenderTarget();
    renderTarget->addTexture(target);
    renderTarget->bind();
    gl->glViewport(0, 0, target->getWidth(), target->getHeight());

    if (source)
        source->bind(0);
    if (program)
        fullScreenQuad.draw(program);
    else
        fullScreenQuad.draw();

    renderTarget->unbind();
    renderTarget->clearTextures();
}

} // namespace ovra
