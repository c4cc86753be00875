#pragma once

#include "graphics/gpucontext.h"

#include <QImage>

namespace ovra {

/// One OpenGL texture of the context that was current when it was made.
class Texture
{
public:
    GLuint getTextureId() const { return texture.id(); }

    /// Binds it on the active unit.
    void bind() const;
    /// Makes the unit active and binds it there.
    void bind(int unit) const;

protected:
    explicit Texture(GLenum target) : target(target) {}

    GlFunctions* gl = currentGl();
    GpuObject texture{GpuObjectKind::Texture};
    GLenum target;
};

/// A picture, a cube map, or an empty texture to render into.
class Texture2D : public Texture
{
public:
    /// An image file, mipmapped and repeating; null when it can't be read. With flipY, the
    /// image's bottom row is at v = 0.
    static Texture2DPtr load(const QString& path, bool flipY = true);
    /// Like load, but callers in one context get the same texture while its file is unchanged.
    /// They must not alter it.
    static Texture2DPtr loadShared(const QString& path);
    /// The picture of the file as load reads it, for a caller that also wants it for itself.
    static QImage readPicture(const QString& path);
    /// The texture that load would make of the file, made of its picture as readPicture gave it,
    /// and shared as loadShared shares it, so that the file isn't read again.
    static Texture2DPtr shareRead(const QString& path, QImage picture);
    /// Mipmapped and repeating, with the image's top row at v = 0.
    static Texture2DPtr createFromImage(const QImage& image);
    /// Empty, linear and clamped. The format is GL_RGBA or a depth format.
    static Texture2DPtr create(int width, int height, GLenum format);
    /// A cube map of six image files, each scaled to a square as wide as sizeSource or, without
    /// that, as the first readable face. An unreadable face is black. Null when all are.
    static Texture2DPtr createCubeMap(const QString& front, const QString& back, const QString& top,
                                      const QString& bottom, const QString& left,
                                      const QString& right, const QImage* sizeSource = nullptr);

    int getWidth() const { return size.width(); }
    int getHeight() const { return size.height(); }

    /// For textures that are rendered into. Another size loses the content.
    void resize(int width, int height);
    void setFilters(GLenum minFilter, GLenum magFilter);
    void setWrapMode(GLenum s, GLenum t);

    /// The file it was loaded from, if any.
    QString source;

private:
    Texture2D(GLenum target, GLenum format) : Texture(target), format(format) {}

    /// Gives the bound texture, or one face of it, storage of the current size.
    void allocate(GLenum face, const void* rgbaPixels);
    int maxSize() const;

    GLenum format;
    QSize size;
};

/// Makes the unit active, and leaves it without a 2D texture.
void unbindTexture(GlFunctions* gl, int unit);

} // namespace ovra
