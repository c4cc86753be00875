/*
 * Makes OpenGL textures from image files, from images in memory, or empty for rendering. A file's
 * picture is read within the size limits, turned into RGBA bytes, flipped if asked and uploaded by
 * createFromImage; shared ones are also looked up and stored through SharedFiles. Storage comes
 * from allocate, which relies on its caller to have set the size and bound the texture. A context
 * must be current throughout.
 */
#include "graphics/texture2d.h"

#include "core/filereading.h"
#include "graphics/sharedfiles.h"

#include <QDebug>

namespace ovra {
namespace {

/// All six faces are stretched to the width of one image, which could otherwise take 6 GB.
constexpr int maxCubeSide = 4096;
/// More than a screen can show of one surface. An image of 16384 x 16384 would take 1.4 GB with
/// its mipmaps, and one of 8192 still more than a third of that.
constexpr int maxImageSide = 4096;

// Asks the current context, as there is no texture yet whose maxSize could tell.
int currentMaxSize()
{
    GLint limit = 0;
    currentGl()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit;
}

// allocate needs to know, because OpenGL refuses depth storage that is described with colour
// pixels.
bool isDepthFormat(GLenum format)
{
    return format == GL_DEPTH_COMPONENT || format == GL_DEPTH_COMPONENT16
           || format == GL_DEPTH_COMPONENT24 || format == GL_DEPTH_COMPONENT32
           || format == GL_DEPTH_COMPONENT32F;
}

/// The image at that size, with its bytes as OpenGL takes them.
QImage toRgba(const QImage& image, const QSize& size)
{
    // Four bytes a pixel also keep each row a multiple of 4 bytes, which is the row alignment that
    // OpenGL expects by default.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

void Texture::bind() const
{
    gl->glBindTexture(target, texture.id());
}

void Texture::bind(int unit) const
{
    // The unit must be active first, as glBindTexture acts on the active one. It stays active
    // afterwards.
    gl->glActiveTexture(GL_TEXTURE0 + unit);
    bind();
}

QImage Texture2D::readPicture(const QString& path)
{
    return readImage(path, std::min(maxImageSide, currentMaxSize()));
}

Texture2DPtr Texture2D::shareRead(const QString& path, QImage picture)
{
    if (picture.isNull())
        return {};
    // Moving lets Qt convert in place when nobody else holds the pixels. A caller that kept its
    // own copy finds it unchanged, as QImage then detaches.
    picture = std::move(picture).convertToFormat(QImage::Format_RGBA8888);
    // Flipped as load does by default, since loadShared may hand this texture out in place of one
    // from load.
    picture = std::move(picture).mirrored(false, true);
    const Texture2DPtr result = createFromImage(picture);
    result->source = path;
    SharedFiles<Texture2D>(path).share(result);
    return result;
}

Texture2DPtr Texture2D::load(const QString& path, bool flipY)
{
    QImage image = readPicture(path);
    if (image.isNull()) {
        qDebug().noquote() << "error loading image:" << path;
        return {};
    }
    // In place: an image can be hundreds of megabytes.
    image = std::move(image).convertToFormat(QImage::Format_RGBA8888);
    image = std::move(image).mirrored(false, flipY);
    const Texture2DPtr result = createFromImage(image);
    result->source = path;
    return result;
}

Texture2DPtr Texture2D::loadShared(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The key is made before the file is read, so a file that changes meanwhile is stored under
    // its earlier version and read again by a later call.
    SharedFiles<Texture2D> shared(path);
    Texture2DPtr result = shared.find();
    if (!result) {
        result = load(path);
        // A failed load stores null, which find returns as null, so the next call tries the file
        // again.
        shared.share(result);
    }
    return result;
}

Texture2DPtr Texture2D::createFromImage(const QImage& image)
{
    const Texture2DPtr result(new Texture2D(GL_TEXTURE_2D, GL_RGBA8));
    const int limit = std::min(maxImageSide, result->maxSize());
    result->size = image.size();
    // Shrinks in proportion: 8192 x 2048 becomes 4096 x 1024 under a limit of 4096. A strip of
    // 10000 x 1 would round down to a height of 0, hence the minimum of 1.
    if (image.width() > limit || image.height() > limit)
        result->size = image.size().scaled(limit, limit, Qt::KeepAspectRatio).expandedTo({1, 1});
    result->bind();
    if (!image.isNull()) {
        // The scaled image is a temporary that lives to the end of this statement, by which time
        // OpenGL has copied its pixels.
        result->allocate(GL_TEXTURE_2D, toRgba(image, result->size).constBits());
        result->gl->glGenerateMipmap(GL_TEXTURE_2D);
    }
    result->setFilters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    return result;
}

Texture2DPtr Texture2D::create(int width, int height, GLenum format)
{
    const Texture2DPtr result(new Texture2D(GL_TEXTURE_2D, format));
    if (!result->getTextureId())
        qDebug() << "Error creating texture";
    // A new texture's size is Qt's invalid -1 x -1, so resize doesn't take it for unchanged and
    // does allocate.
    result->resize(width, height);
    // Without mipmaps, OpenGL's default minifying filter would leave the texture incomplete.
    result->setFilters(GL_LINEAR, GL_LINEAR);
    result->setWrapMode(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    return result;
}

Texture2DPtr Texture2D::createCubeMap(const QString& front, const QString& back, const QString& top,
                                      const QString& bottom, const QString& left,
                                      const QString& right, const QImage* sizeSource)
{
    const auto face = [](const QString& path) { return readImage(path, maxCubeSide); };
    const std::pair<GLenum, QImage> faces[] = {
        {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, face(front)},
        {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, face(back)},
        {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, face(top)},
        {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, face(bottom)},
        {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, face(left)},
        {GL_TEXTURE_CUBE_MAP_POSITIVE_X, face(right)},
    };
    const auto readable = std::find_if(std::begin(faces), std::end(faces),
                                       [](const auto& face) { return !face.second.isNull(); });
    if (readable == std::end(faces))
        return {};

    const Texture2DPtr result(new Texture2D(GL_TEXTURE_CUBE_MAP, GL_RGBA8));
    const QImage& sample = sizeSource && !sizeSource->isNull() ? *sizeSource : readable->second;
    // Only the width counts: a sample of 2048 x 1024 gives faces of 2048 x 2048 where the context
    // allows it. All six must be equal squares for the cube map to be complete.
    const int side = std::min({sample.width(), maxCubeSide, result->maxSize()});
    result->size = {side, side};

    // One pixel is enough, as toRgba stretches it over the face.
    QImage black(1, 1, QImage::Format_RGB32);
    black.fill(Qt::black);
    result->bind();
    for (const auto& [face, image] : faces)
        result->allocate(face, toRgba(image.isNull() ? black : image, result->size).constBits());
    result->setFilters(GL_LINEAR, GL_LINEAR);
    result->setWrapMode(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    return result;
}

void Texture2D::resize(int width, int height)
{
    // The same size keeps the storage and its content.
    if (size == QSize(width, height))
        return;
    size = {width, height};
    bind();
    allocate(target, nullptr);
    gl->glBindTexture(target, 0);
}

// Leaves the active unit with no texture on this target, so a caller that goes on to use the
// texture must bind it again. setWrapMode does the same.
void Texture2D::setFilters(GLenum minFilter, GLenum magFilter)
{
    bind();
    gl->glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    gl->glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    gl->glBindTexture(target, 0);
}

void Texture2D::setWrapMode(GLenum s, GLenum t)
{
    bind();
    gl->glTexParameteri(target, GL_TEXTURE_WRAP_S, s);
    gl->glTexParameteri(target, GL_TEXTURE_WRAP_T, t);
    gl->glBindTexture(target, 0);
}

// Null pixels reserve storage with undefined content.
void Texture2D::allocate(GLenum face, const void* rgbaPixels)
{
    const bool depth = isDepthFormat(format);
    gl->glTexImage2D(face, 0, format, size.width(), size.height(), 0,
                     depth ? GL_DEPTH_COMPONENT : GL_RGBA,
                     depth ? GL_UNSIGNED_INT : GL_UNSIGNED_BYTE, rgbaPixels);
}

int Texture2D::maxSize() const
{
    // Cube maps have a limit of their own, which may be lower than that of 2D textures.
    GLint limit = 0;
    gl->glGetIntegerv(
        target == GL_TEXTURE_CUBE_MAP ? GL_MAX_CUBE_MAP_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE, &limit);
    return limit;
}

void unbindTexture(GlFunctions* gl, int unit)
{
    gl->glActiveTexture(GL_TEXTURE0 + unit);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace ovra
