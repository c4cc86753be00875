/*
 * Sends blend, depth, rasterizer, shader, texture and target changes to OpenGL and draws from the
 * current vertex buffer. The blend, depth and rasterizer setters compare the wanted state with the
 * last one they stored and send just the difference, unless forced. Render targets are switched by
 * first releasing the active one, so textures lent to the device's own target don't carry over
 * into the next pass.
 */
#include "graphics/renderdevice.h"

#include "graphics/rendertarget.h"
#include "graphics/shader.h"
#include "graphics/texture2d.h"
#include "graphics/vertexbuffer.h"

#include <tuple>

namespace ovra {

// The initializers follow the order of the fields: both source factors come first, then both
// destination factors.
const BlendState BlendState::Opaque{GL_ONE, GL_ONE, GL_ZERO, GL_ZERO};
const BlendState BlendState::Additive{GL_ONE, GL_ONE, GL_ONE, GL_ONE};
const BlendState BlendState::AlphaBlend{GL_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA};

const DepthState DepthState::Default{true, true};
const DepthState DepthState::Disabled{false, false};

const RasterizerState RasterizerState::CullNone{Culling::None};
const RasterizerState RasterizerState::CullCounterClockwise{Culling::CounterClockwise};
const RasterizerState RasterizerState::CullClockwise{Culling::Clockwise};

namespace {

auto factorsOf(const BlendState& state)
{
    // The tuple holds references into state, so it is meant for comparing at once and must not
    // outlive state.
    return std::tie(state.colorSource, state.colorDestination, state.alphaSource,
                    state.alphaDestination);
}

bool blends(const BlendState& state)
{
    // Factors of one and zero simply yield the source colour, so GL_BLEND can stay off for them.
    return factorsOf(state) != factorsOf(BlendState::Opaque);
}

} // namespace

RenderDevice::RenderDevice()
{
    // The current states already start out with these same values, so without force the setters
    // would find no difference and send nothing to the context.
    setBlendState(BlendState::Opaque, true);
    setDepthState(DepthState::Default, true);
    setRasterizerState(RasterizerState::CullClockwise, true);
}

RenderDevicePtr RenderDevice::create()
{
    return RenderDevicePtr(new RenderDevice);
}

void RenderDevice::setViewport(const QRect& rect)
{
    viewport = rect;
    gl->glViewport(rect.x(), rect.y(), rect.width(), rect.height());
}

void RenderDevice::clear(GLbitfield mask)
{
    gl->glClear(mask);
}

void RenderDevice::clear(GLbitfield mask, const QColor& color, float depth, int stencil)
{
    // These clear values stay set in the context, and a later clear with just a mask uses them
    // again.
    gl->glClearColor(color.redF(), color.greenF(), color.blueF(), color.alphaF());
    gl->glClearDepth(depth);
    gl->glClearStencil(stencil);
    // OpenGL leaves the depth buffer untouched while depth writes are off, so a depth state with
    // depthWrite must be set before clearing depth.
    gl->glClear(mask);
}

void RenderDevice::clear(const QColor& color)
{
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, color, 1, 0);
}

void RenderDevice::setEnabled(GLenum capability, bool enabled)
{
    if (enabled)
        gl->glEnable(capability);
    else
        gl->glDisable(capability);
}

void RenderDevice::setBlendState(const BlendState& state, bool force)
{
    // Going from Additive to AlphaBlend leaves GL_BLEND on and sends only the new factors. The
    // comparisons need the old state, so currentBlend is replaced last.
    if (force || blends(state) != blends(currentBlend))
        setEnabled(GL_BLEND, blends(state));
    if (force || state.colorEquation != currentBlend.colorEquation
        || state.alphaEquation != currentBlend.alphaEquation)
        gl->glBlendEquationSeparate(state.colorEquation, state.alphaEquation);
    if (force || factorsOf(state) != factorsOf(currentBlend))
        gl->glBlendFuncSeparate(state.colorSource, state.colorDestination, state.alphaSource,
                                state.alphaDestination);
    currentBlend = state;
}

void RenderDevice::setDepthState(const DepthState& state, bool force)
{
    if (force || state.depthTest != currentDepth.depthTest)
        setEnabled(GL_DEPTH_TEST, state.depthTest);
    if (force || state.depthWrite != currentDepth.depthWrite)
        gl->glDepthMask(state.depthWrite);
    if (force || state.depthFunc != currentDepth.depthFunc)
        gl->glDepthFunc(state.depthFunc);
    currentDepth = state;
}

void RenderDevice::setRasterizerState(const RasterizerState& state, bool force)
{
    using Culling = RasterizerState::Culling;
    if (force || state.cullMode != currentRasterizer.cullMode) {
        setEnabled(GL_CULL_FACE, state.cullMode != Culling::None);
        // OpenGL culls back faces by default, and the device doesn't choose the face itself. To
        // drop counter-clockwise triangles it therefore declares clockwise ones to be the front.
        gl->glFrontFace(state.cullMode == Culling::CounterClockwise ? GL_CW : GL_CCW);
    }
    if (force || state.fillMode != currentRasterizer.fillMode)
        gl->glPolygonMode(GL_FRONT_AND_BACK, state.fillMode);
    currentRasterizer = state;
}

void RenderDevice::setShader(const ShaderPtr& shader)
{
    activeShader = shader;
    shader->program.use();
}

void RenderDevice::setTexture(int unit, const Texture2DPtr& texture)
{
    if (texture)
        texture->bind(unit);
    else
        unbindTexture(gl, unit);
    gl->glActiveTexture(GL_TEXTURE0);
}

void RenderDevice::setRenderTarget(const RenderTargetPtr& target)
{
    clearRenderTarget();
    // The target must not be null, since it is bound at once. Use clearRenderTarget to return to
    // the default framebuffer.
    activeTarget = target;
    activeTarget->bind();
}

void RenderDevice::setRenderTarget(const QList<Texture2DPtr>& colorTextures,
                                   const Texture2DPtr& depthTexture)
{
    clearRenderTarget();
    if (!scratchTarget)
        scratchTarget = RenderTarget::create(1, 1);

    // The first colour texture sets the size, or the depth texture when there is no colour.
    // Passing false leaves the textures at their own sizes.
    if (const Texture2DPtr first = colorTextures.value(0, depthTexture))
        scratchTarget->resize(first->getWidth(), first->getHeight(), false);
    for (const Texture2DPtr& texture : colorTextures)
        scratchTarget->addTexture(texture);
    if (depthTexture)
        scratchTarget->setDepthTexture(depthTexture);

    activeTarget = scratchTarget;
    activeTarget->bind();
}

void RenderDevice::clearRenderTarget()
{
    // Only the device's own target is emptied, while a caller's target keeps its textures. Without
    // this, the next list of textures would be appended to the old one. The check has to come
    // before activeTarget is cleared.
    if (activeTarget && activeTarget == scratchTarget) {
        scratchTarget->clearTextures();
        scratchTarget->clearDepthTexture();
    }
    activeTarget.clear();
    bindDefaultFramebuffer(gl);
}

void RenderDevice::drawPrimitives(GLenum primitive, int first, int count)
{
    if (!vertexBuffer)
        return;
    // Attribute settings belong to whichever vertex array is bound, so it is bound before the
    // buffer.
    gl->glBindVertexArray(vao.id());
    vertexBuffer->bind();
    gl->glDrawArrays(primitive, first, count);
    vertexBuffer->unbind();
    gl->glBindVertexArray(0);
}

} // namespace ovra
