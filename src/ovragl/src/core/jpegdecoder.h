#pragma once

#include <QImage>

#include <optional>

class QIODevice;

namespace ovra {

/// What a JPEG's header says of its picture and of its decoding.
struct JpegHeader
{
    QSize size;
    /// What the decoder holds besides a few rows: a progressive file, or one whose components
    /// come in scans of their own, is held whole as coefficients, two bytes each, until its last
    /// scan. Nothing is held of a file that comes in one scan.
    qint64 decoderBytes = 0;
    /// Counted only where the coefficients are held whole, for each scan goes over them.
    int scans = 1;
    bool arithmetic = false;
};

/// Whether libjpeg decodes such a file holding no more than maxDecoderBytes, and going over what
/// it holds no more than some dozens of times, which takes a second or so.
bool fitsWithin(const JpegHeader& header, qint64 maxDecoderBytes);

/// JPEGs are read with libjpeg, scaled while their blocks are decoded, and brought down to the
/// wanted size row by row. Both read from the device's position on.

/// Empty where the device holds no JPEG that can be read.
std::optional<JpegHeader> readJpegHeader(QIODevice& device);

/// The picture at the target size, of four bytes a pixel; CMYK is taken as Adobe writes it.
/// Null where the file is damaged, or doesn't fit within maxDecoderBytes.
QImage readJpeg(QIODevice& device, const QSize& target, qint64 maxDecoderBytes);

} // namespace ovra
