#pragma once

#include <QBuffer>
#include <QImage>

/// The picture as the library stores it.
inline QByteArray toPng(const QImage& image)
{
    QBuffer png;
    image.save(&png, "PNG");
    return png.data();
}
