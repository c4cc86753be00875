#pragma once

// Reading files that came with somebody's world. A small archive can hold a file of gigabytes, and
// a few bytes of image can claim a size that would take all memory.

#include <QByteArray>
#include <QImage>

class QIODevice;

namespace ovra {

/// Far more than any shader, material definition or preset needs.
constexpr int maxSourceFileSize = 4 << 20;

/// The size of the picture that an image file decodes to, whatever its reader claims: invalid when
/// readImage wouldn't read it. The format is known from the content, not from the name.
QSize imageSize(const QString& path);
QSize imageDataSize(const QByteArray& data);

/// The picture of an image file, scaled down in its own proportions where a side is longer than
/// maxSide. Null when it can't be decoded, or when decoding it would take too much memory: a
/// format that scales while it decodes (PNG, JPEG, drawings) may hold up to 16384 x 16384 pixels,
/// one that must be decoded whole only 8192 x 8192, counted from what it decodes to. A format
/// whose decoded size can't be known before it is decoded isn't read.
///
/// A drawing (SVG) is rendered at drawingSize where that is given, within maxSide, so that it
/// stays sharp; otherwise at its own size.
QImage readImage(const QString& path, int maxSide, const QSize& drawingSize = {});
QImage readImageData(const QByteArray& data, int maxSide, const QSize& drawingSize = {});

/// The content of such a file. Empty when it is larger, or no regular file, or can't be read.
QByteArray readSourceFile(const QString& path);

} // namespace ovra
