/*
 * Judges whether a file can be a texture by whether it decodes, and words the refusal when it
 * doesn't.
 */
#include "core/texturefile.h"

#include "core/filereading.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

/// A picture is decoded as a whole down to this size, holding little more than that.
constexpr int probeSide = 16;

} // namespace

Status checkTextureFile(const QString& path)
{
    const QFileInfo file(path);
    // No decoding is tried here; the other overload words this refusal before it looks at the null
    // image.
    if (!file.isFile() || !file.isReadable())
        return checkTextureFile(path, {});
    return checkTextureFile(path, ovra::readImage(path, probeSide));
}

Status checkTextureFile(const QString& path, const QImage& decoded)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (!file.isFile() || !file.isReadable())
        return Failure{QString("\"%1\" isn't there, or can't be opened.").arg(name)};
    if (!decoded.isNull())
        return {};
    // Decoding has failed by here, so a format that is still recognised tells a picture that can't
    // be read from a file of another kind.
    if (QImageReader::imageFormat(path).isEmpty())
        return Failure{QString("\"%1\" isn't a picture. A texture is an image file, such as a PNG, "
                               "JPG or BMP.")
                           .arg(name)};
    return Failure{QString("\"%1\" is a picture that can't be read: it is damaged, too large, or "
                           "of a kind that isn't read, such as an icon file.")
                       .arg(name)};
}
