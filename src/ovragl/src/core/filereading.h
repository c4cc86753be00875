#pragma once

// Reading files that came with somebody's world. A small archive can hold a file of gigabytes, and
// a few bytes of image can claim a size that would take all memory.

#include <QByteArray>
#include <QImage>

class QImageReader;

namespace ovra {

/// Far more than any shader, material definition or preset needs.
constexpr int maxSourceFileSize = 4 << 20;

/// The content of such a file. Empty when it is larger, or no regular file, or can't be read.
QByteArray readSourceFile(const QString& path);

/// Null when it can't be decoded, or has more pixels than 16384 x 16384.
QImage readImage(QImageReader& reader);
QImage readImage(const QString& path);
/// The same, but an image that has a side longer than maxSide comes scaled down, in its own
/// proportions, to fit. Where the format allows, it is scaled while it is read, so that the whole
/// image never has to be in memory.
QImage readImage(const QString& path, int maxSide);

} // namespace ovra
