/*
 * Manages a framebuffer whose textures are only recorded when added and get attached by bind. A
 * target starts with a depth renderbuffer, which is released once a depth texture is set, and
 * resize then has no storage of its own to renew. Unbinding goes back to the context's default
 * framebuffer, not to the target that was bound before.
 */
#include "graphics/rendertarget.h"

#include <algorithm>
#include <iterator>

#include "graphics/texture2d.h"

#include <QDebug>
#include <QOpenGLContext>

namespace ovra {
namespace {

const char* describeIncomplete(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "Attachment is NOT complete.";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "No image is attached to FBO.";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        return "Draw buffer.";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        return "Read buffer.";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "Unsupported by FBO implementation.";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "Multisample.";
    default:
        return "Unknown error.";
    }
}

} // namespace

RenderTarget::RenderTarget(int width, int height) : width(width), height(height)
{
    allocateDepthRenderBuffer();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthRenderBuffer.id());
    unbind();
}

RenderTargetPtr RenderTarget::create(int width, int height)
{
    return RenderTargetPtr(new RenderTarget(width, height));
}

void RenderTarget::resize(int newWidth, int newHeight, bool resizeTextures)
{
    // With an unchanged size the textures aren't resized either, whatever resizeTextures says.
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    allocateDepthRenderBuffer();

    if (!resizeTextures)
        return;
    for (const Texture2DPtr& texture : qAsConst(textures))
        texture->resize(width, height);
    if (depthTexture)
        depthTexture->resize(width, height);
}

void RenderTarget::allocateDepthRenderBuffer()
{
    // After detachDepthRenderBuffer there is no renderbuffer left to give storage to.
    if (!depthRenderBuffer.id())
        return;
    gl->glBindRenderbuffer(GL_RENDERBUFFER, depthRenderBuffer.id());
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void RenderTarget::setDepthTexture(const Texture2DPtr& texture)
{
    detachDepthRenderBuffer();
    depthTexture = texture;
}

void RenderTarget::clearDepthTexture()
{
    // Without this check, clearing a target that never had a depth texture would cost it its own
    // depth buffer, because setDepthTexture detaches that first.
    if (depthTexture)
        setDepthTexture({});
}

void RenderTarget::detachDepthRenderBuffer()
{
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    // Attaching renderbuffer 0 empties the depth point whatever it holds, so an earlier depth
    // texture is detached here too.
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    unbind();
    depthRenderBuffer = {};
}

void RenderTarget::bind()
{
    const auto attach = [this](GLenum point, const Texture2DPtr& texture) {
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D,
                                   texture ? texture->getTextureId() : 0, 0);
    };

    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    // A texture left over from an earlier bind would limit drawing to its own size.
    for (int i = 0; i < std::max(textures.size(), attachedTextures); ++i)
        attach(GL_COLOR_ATTACHMENT0 + i, textures.value(i));
    // After a bind with three textures and then one with a single texture, the loop still visits
    // points 1 and 2 and attaches 0 there.
    attachedTextures = textures.size();
    static constexpr GLenum outputs[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1,
                                         GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3};
    // At least one output is named even without textures, and at most four, so a fifth texture
    // would be attached but not drawn into.
    gl->glDrawBuffers(std::clamp(int(textures.size()), 1, int(std::size(outputs))), outputs);
    // Attaching a null texture here would remove the target's own depth renderbuffer.
    if (depthTexture)
        attach(GL_DEPTH_ATTACHMENT, depthTexture);
}

void RenderTarget::unbind()
{
    bindDefaultFramebuffer(gl);
}

QImage RenderTarget::toImage()
{
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    bind();
    // This format and type match the 32-bit ARGB pixels of QImage on either byte order. OpenGL
    // returns the bottom row first, hence the mirroring below.
    gl->glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    unbind();
    return std::move(image).mirrored();
}

void RenderTarget::checkStatus()
{
    // The check concerns whichever framebuffer is bound, so call bind first.
    const GLenum status = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        qDebug() << "Framebuffer incomplete:" << describeIncomplete(status);
}

void bindDefaultFramebuffer(GlFunctions* gl)
{
    gl->glBindFramebuffer(GL_FRAMEBUFFER,
                          QOpenGLContext::currentContext()->defaultFramebufferObject());
}

} // namespace ovra
