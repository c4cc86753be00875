#pragma once

// Small files that decode to much more: each made a piece at a time, so that a fixture that stands
// for gigabytes takes little memory to make.

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QVector>

namespace test {

/// Gzip's compression of the pieces in turn, each given with the number of times that it repeats.
QByteArray gzipped(const QVector<QPair<QByteArray, int>>& pieces);

/// A chunk of a PNG: its type, such as "zTXt", and its data.
struct PngChunk
{
    QByteArray type;
    QByteArray data;
};

/// zlib's compression of so many bytes of one letter.
QByteArray compressedText(int size);

/// A PNG of red, green, blue and alpha in one colour, at 8 or 16 bits a channel, with chunks of
/// its own before its picture's data and after it.
QByteArray png(const QSize& size, int depth, bool interlaced, const QColor& colour,
               const QVector<PngChunk>& before = {}, const QVector<PngChunk>& after = {});

/// A JPEG whose frame states that size, of one grey. The frame's marker tells its process:
/// 0xC0 sequential, 0xC2 progressive, 0xC9 and 0xCA the same with arithmetic coding. Its first
/// scan holds so many of the components, which must all come in it unless the process is
/// sequential; its data is no more than a few blocks, the rest being taken as empty. A progressive
/// one may have so many scans of the first component's detail after it, each with no data.
QByteArray jpeg(uchar frameMarker, const QSize& size, int components, int scanComponents,
                int emptyScans = 0);

} // namespace test
