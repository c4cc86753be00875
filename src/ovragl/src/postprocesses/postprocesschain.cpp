#include "postprocesses/postprocesschain.h"

#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "postprocesses/fxaapostprocess.h"

namespace ovra {

PostProcessChain::PostProcessChain()
    : gl(currentGl()), postProcesses{FxaaPostProcess::create()},
      spareTexture(Texture2D::create(1, 1, GL_RGBA))
{}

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
    if (postProcesses.isEmpty()) {
        blit(context->sceneTexture, context->finalTexture);
        return;
    }

    // The effects take turns at the final texture and a spare one, each drawing from the other's
    // picture, and the first starts from the scene. So no picture is copied on its way, and the
    // one who starts is chosen so that the last of them ends in the final texture.
    const Texture2DPtr& finalTexture = context->finalTexture;
    if (postProcesses.size() > 1)
        spareTexture->resize(finalTexture->getWidth(), finalTexture->getHeight());
    bool outputIsSpare = postProcesses.size() % 2 == 0;

    context->inputTexture = context->sceneTexture;
    for (const PostProcessPtr& effect : qAsConst(postProcesses)) {
        context->outputTexture = outputIsSpare ? spareTexture : finalTexture;
        effect->process(context);
        context->inputTexture = context->outputTexture;
        outputIsSpare = !outputIsSpare;
    }
    context->inputTexture.clear();
    context->outputTexture.clear();
}

void PostProcessChain::blit(const Texture2DPtr& source, const Texture2DPtr& target,
                            ShaderProgram* program, const Texture2DPtr& secondTarget)
{
    if (!renderTarget)
        createRenderTarget();
    renderTarget->addTexture(target);
    if (secondTarget)
        renderTarget->addTexture(secondTarget);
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
