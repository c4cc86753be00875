#pragma once

#include "graphics/gpucontext.h"

#include <QImage>

namespace ovra {

/// A framebuffer: colour textures, and a depth buffer of its own or a depth texture.
class RenderTarget
{
public:
    static RenderTargetPtr create(int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void resize(int width, int height, bool resizeTextures);

    // Textures are attached at the next bind. Drawing goes to the first, and a program's second
    // output to the second.
    void addTexture(const Texture2DPtr& texture) { textures.append(texture); }
    void clearTextures() { textures.clear(); }
    /// Takes the place of the target's own depth buffer for good.
    void setDepthTexture(const Texture2DPtr& texture);
    void clearDepthTexture();
    void detachDepthRenderBuffer();

    void bind();
    /// Binds the context's default framebuffer, which in a widget is the widget's.
    void unbind();

    /// The first colour texture, upright, with its alpha.
    QImage toImage();

    /// Writes a debug line when the bound framebuffer is incomplete.
    void checkStatus();

private:
    RenderTarget(int width, int height);

    void allocateDepthRenderBuffer();

    GlFunctions* gl = currentGl();
    GpuObject framebuffer{GpuObjectKind::Framebuffer};
    GpuObject depthRenderBuffer{GpuObjectKind::Renderbuffer};
    int width;
    int height;
    QList<Texture2DPtr> textures;
    Texture2DPtr depthTexture;
    int attachedTextures = 0;
};

/// Binds the current context's default framebuffer, which in a widget is the widget's.
void bindDefaultFramebuffer(GlFunctions* gl);

} // namespace ovra
