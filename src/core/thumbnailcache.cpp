#include "core/thumbnailcache.h"

#include "core/filereading.h"
#include "core/paths.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

/// An image one pixel wide would otherwise be blown up to gigabytes.
constexpr int maxElongation = 32;

QSize coveringSize(const QSize& image, const QSize& box)
{
    return image.scaled(box, Qt::KeepAspectRatioByExpanding).boundedTo(box * maxElongation);
}

void readPicture(Thumbnail& thumbnail)
{
    QImageReader reader(thumbnail.path);
    const QSize claimed = reader.size();

    // A drawing is rendered at the size it is wanted in, so that icons stay sharp.
    const bool isDrawing = reader.format() == "svg" && !claimed.isEmpty();
    if (isDrawing)
        reader.setScaledSize(coveringSize(claimed, thumbnail.size));

    // A large picture is scaled down while it is read, to the size that covers the box.
    const QSize covering = claimed.isEmpty() ? QSize() : coveringSize(claimed, thumbnail.size);
    const QImage image =
        isDrawing || covering.isEmpty()
            ? ovra::readImage(reader)
            : ovra::readImage(thumbnail.path, std::max(covering.width(), covering.height()));
    if (image.isNull())
        return;
    thumbnail.originalSize = claimed.isEmpty() ? image.size() : claimed;
    *thumbnail.thumb = image.scaled(coveringSize(thumbnail.originalSize, thumbnail.size));
}

} // namespace

QSharedPointer<Thumbnail> ThumbnailCache::createThumbnail(const QString& path, int width,
                                                          int height)
{
    const QString key = ovra::fileVersionKey(path) + QString("-%1-%2").arg(width).arg(height);
    QSharedPointer<Thumbnail>& thumbnail = thumbnails[key];
    if (!thumbnail) {
        thumbnail.reset(new Thumbnail{std::make_unique<QImage>(), path, {width, height}, {0, 0}});
        if (QFileInfo(path).isFile())
            readPicture(*thumbnail);
    }
    return thumbnail;
}
