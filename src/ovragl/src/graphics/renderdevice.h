#pragma once

#include "graphics/gpucontext.h"

#include <QColor>
#include <QRect>

namespace ovra {

struct BlendState
{
    GLenum colorSource;
    GLenum alphaSource;
    GLenum colorDestination;
    GLenum alphaDestination;
    GLenum colorEquation = GL_FUNC_ADD;
    GLenum alphaEquation = GL_FUNC_ADD;

    static const BlendState Opaque;
    static const BlendState Additive;
    static const BlendState AlphaBlend;
};

struct DepthState
{
    bool depthTest;
    bool depthWrite;
    GLenum depthFunc = GL_LEQUAL;

    static const DepthState Default;
    static const DepthState Disabled;
};

struct RasterizerState
{
    /// Which triangles are dropped, by their winding on the screen.
    enum class Culling { None, CounterClockwise, Clockwise };

    Culling cullMode;
    GLenum fillMode = GL_FILL;

    static const RasterizerState CullNone;
    static const RasterizerState CullCounterClockwise;
    static const RasterizerState CullClockwise;
};

/// A thin layer over the OpenGL state of the context that was current when it was made.
///
/// It skips a state that it has already sent. It doesn't see what others change, so whoever
/// follows foreign drawing passes force.
class RenderDevice
{
public:
    static RenderDevicePtr create();

    GlFunctions* getGL() const { return gl; }

    void setViewport(const QRect& rect);
    QRect getViewport() const { return viewport; }

    void clear(GLbitfield mask);
    void clear(GLbitfield mask, const QColor& color, float depth, int stencil);
    /// Clears colour, depth and stencil.
    void clear(const QColor& color);

    void setBlendState(const BlendState& state, bool force = false);
    void setDepthState(const DepthState& state, bool force = false);
    void setRasterizerState(const RasterizerState& state, bool force = false);

    void setShader(const ShaderPtr& shader);
    /// Null binds none. Unit 0 is active afterwards.
    void setTexture(int unit, const Texture2DPtr& texture);
    void clearTexture(int unit) { setTexture(unit, {}); }

    void setRenderTarget(const RenderTargetPtr& target);
    /// Draws into these textures, through a target that the device keeps for the purpose.
    void setRenderTarget(const QList<Texture2DPtr>& colorTextures,
                         const Texture2DPtr& depthTexture);
    void clearRenderTarget();

    void setVertexBuffer(const VertexBufferPtr& buffer) { vertexBuffer = buffer; }
    void drawPrimitives(GLenum primitive, int first, int count);

private:
    RenderDevice();

    void setEnabled(GLenum capability, bool enabled);

    GlFunctions* gl = currentGl();
    GpuObject vao{GpuObjectKind::VertexArray};
    QRect viewport;
    RenderTargetPtr scratchTarget;
    RenderTargetPtr activeTarget;
    VertexBufferPtr vertexBuffer;
    ShaderPtr activeShader;

    BlendState currentBlend = BlendState::Opaque;
    DepthState currentDepth = DepthState::Default;
    RasterizerState currentRasterizer = RasterizerState::CullClockwise;
};

} // namespace ovra
