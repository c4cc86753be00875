#pragma once

// Reading files that came with somebody's world. A small archive can hold a file of gigabytes, and
// a few bytes of image can claim a size, or inflate to text, that would take all memory.

#include <QByteArray>
#include <QImage>

class QIODevice;

namespace ovra {

/// Far more than any shader, material definition or preset needs.
constexpr int maxSourceFileSize = 4 << 20;

/// What decoding one picture may hold at once, whatever its format, besides the picture that it
/// comes to: a picture decoded whole, a JPEG's coefficients, a drawing's text and what its parse
/// makes of it, the pictures inside a drawing. A picture that would take more isn't read.
constexpr qint64 maxDecodingBytes = qint64(256) << 20;

/// The size of the picture that an image file decodes to, whatever its reader claims: invalid when
/// readImage wouldn't read it. The format is known from the content, not from the name.
QSize imageSize(const QString& path);
QSize imageDataSize(const QByteArray& data);

/// The picture of an image file, scaled down in its own proportions where a side is longer than
/// maxSide. Null when it can't be decoded, or when decoding it would hold more than
/// maxDecodingBytes. A picture may have at most 16384 x 16384 pixels, and a format that is decoded
/// whole is counted in the bytes that its decoder holds. A format whose decoded size can't be
/// known before it is decoded isn't read.
///
/// A drawing (SVG) is rendered at drawingSize where that is given, within maxSide, so that it
/// stays sharp; otherwise at its own size.
QImage readImage(const QString& path, int maxSide, const QSize& drawingSize = {});
QImage readImageData(const QByteArray& data, int maxSide, const QSize& drawingSize = {});

/// How many pictures readImage and readImageData have decoded so far, on all threads, telling
/// their sizes aside. A large picture takes seconds each time, so where one is wanted for several
/// things it is decoded once.
qint64 decodedPictureCount();

/// Whether the data is a PNG's, as the program writes the pictures that it keeps of its worlds.
/// A picture of another kind may take far longer to decode (a drawing, however small, may take
/// as long as any picture that is read), so where a picture is decoded whenever the program
/// starts, only a PNG is.
bool isPngData(const QByteArray& data);

/// The content of such a file. Empty when it is larger, or no regular file, or can't be read.
QByteArray readSourceFile(const QString& path);

} // namespace ovra
