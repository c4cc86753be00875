#pragma once

#include <QHash>
#include <QImage>
#include <QSharedPointer>

#include <memory>

struct Thumbnail
{
    /// Never null, but a null image when the file couldn't be read.
    std::unique_ptr<QImage> thumb;
    QString path;
    /// As it was asked for.
    QSize size;
    /// Of the whole image; 0 x 0 when the file couldn't be read.
    QSize originalSize;
};

/// Small pictures of image files and resources, kept for the rest of the run. GUI thread only.
class ThumbnailCache
{
public:
    ThumbnailCache() = delete;

    /// The image in its own proportions, just large enough to cover width x height. A file that
    /// has changed is read again. Never null.
    static QSharedPointer<Thumbnail> createThumbnail(const QString& path, int width, int height);

    /// The picture of the file, read already (at whatever size) by a caller that asks for its
    /// thumbnail next, which is then made of it. Only the last one offered is kept.
    static void offerPicture(const QString& path, const QImage& picture, const QSize& originalSize);

private:
    static inline QHash<QString, QSharedPointer<Thumbnail>> thumbnails;
    struct Offered
    {
        QString key;
        QImage picture;
        QSize originalSize;
    };
    static inline Offered offered;
};
