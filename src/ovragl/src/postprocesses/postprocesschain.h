#pragma once

#include "graphics/quads.h"
#include "postprocesses/postprocess.h"

namespace ovra {

/// The effects that a renderer applies to each frame, in order.
class PostProcessChain
{
public:
    /// A chain of one FXAA effect, for the current OpenGL context.
    static PostProcessChainPtr create();

    void addPostProcess(const PostProcessPtr& effect) { postProcesses.append(effect); }
    QList<PostProcessPtr> getPostProcesses() const { return postProcesses; }
    void setPostProcesses(const QList<PostProcessPtr>& effects) { postProcesses = effects; }
    /// Removes the FXAA effect too.
    void clearPostProcesses() { postProcesses.clear(); }

    /// Makes the final texture from the scene texture: each effect works on the picture that the
    /// ones before it made. Blending must be off.
    void process(PostProcessContext* context);

    /// Draws one pass over the whole target, with the source on unit 0. Without a source the
    /// program reads what the caller has bound; without a program the pass is a plain copy. The
    /// program's output "secondColor" goes to the second target.
    void blit(const Texture2DPtr& source, const Texture2DPtr& target,
              ShaderProgram* program = nullptr, const Texture2DPtr& secondTarget = {});

private:
    PostProcessChain();

    void createRenderTarget();

    GlFunctions* gl;
    QList<PostProcessPtr> postProcesses;
    RenderTargetPtr renderTarget;
    FullScreenQuad fullScreenQuad;
    /// Takes turns with the final texture, where two or more effects run.
    Texture2DPtr spareTexture;
};

} // namespace ovra
