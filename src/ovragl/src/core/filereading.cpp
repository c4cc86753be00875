#include "core/filereading.h"

#include <QFileInfo>
#include <QImageReader>

namespace ovra {

QByteArray readSourceFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > maxSourceFileSize
        || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return file.readAll();
}

QImage readImage(QImageReader& reader)
{
    constexpr qint64 maxPixels = 16384 * 16384;
    const QSize claimed = reader.size();
    return qint64(claimed.width()) * claimed.height() <= maxPixels ? reader.read() : QImage();
}

QImage readImage(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    return readImage(reader);
}

} // namespace ovra
