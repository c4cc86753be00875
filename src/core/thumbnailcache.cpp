#include "core/thumbnailcache.h"

#include "core/filereading.h"
#include "core/paths.h"

#include <QFileInfo>

namespace {

/// An image one pixel wide would otherwise be blown up to gigabytes.
constexpr int maxElongation = 32;

QSize coveringSize(const QSize& image, const QSize& box)
{
    return image.scaled(box, Qt::KeepAspectRatioByExpanding).boundedTo(box * maxElongation);
}

void readPicture(Thumbnail& thumbnail)
{
    // Of what the file decodes to, which may not be what its reader claims.
    const QSize size = ovra::imageSize(thumbnail.path);
    if (!size.isValid())
        return;
    // A large picture is scaled down while it is read, and a drawing is rendered at the size it
    // is wanted in, so that icons stay sharp.
    const QSize covering = coveringSize(size, thumbnail.size);
    const QImage image =
        ovra::readImage(thumbnail.path, std::max(covering.width(), covering.height()), covering);
    if (image.isNull())
        return;
    thumbnail.originalSize = size;
    *thumbnail.thumb = image.scaled(coveringSize(size, thumbnail.size));
}

} // namespace

QSharedPointer<Thumbnail> ThumbnailCache::createThumbnail(const QString& path, int width,
                                                          int height)
{
    const QString version = ovra::fileVersionKey(path);
    const QString key = version + QString("-%1-%2").arg(width).arg(height);
    QSharedPointer<Thumbnail>& thumbnail = thumbnails[key];
    if (!thumbnail) {
        thumbnail.reset(new Thumbnail{std::make_unique<QImage>(), path, {width, height}, {0, 0}});
        if (offered.key == version && !offered.picture.isNull()) {
            thumbnail->originalSize = offered.originalSize;
            *thumbnail->thumb =
                offered.picture.scaled(coveringSize(offered.originalSize, thumbnail->size),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            offered = {};
        } else if (QFileInfo(path).isFile()) {
            readPicture(*thumbnail);
        }
    }
    return thumbnail;
}

void ThumbnailCache::offerPicture(const QString& path, const QImage& picture,
                                  const QSize& originalSize)
{
    offered = {ovra::fileVersionKey(path), picture, originalSize};
}
