#pragma once

#include <QImage>

#include <optional>

class QIODevice;

namespace ovra {

/// What a PNG's header says of its picture.
struct PngHeader
{
    QSize size;
    /// Its rows come in seven passes, so the whole picture is held until the last.
    bool interlaced = false;
};

/// PNGs are read with libpng, which reads only the chunks that make the picture: text, colour
/// profiles and every other chunk that the picture doesn't need are skipped unread, however much
/// they would inflate to. Both read from the device's position on.

/// Empty where the device holds no PNG that can be read.
std::optional<PngHeader> readPngHeader(QIODevice& device);

/// The picture at the target size, of four bytes a pixel. Rows that come in order are brought
/// down to it as they come; an interlaced picture is held whole, at four bytes a pixel, first.
/// Null where the file is damaged.
QImage readPng(QIODevice& device, const QSize& target);

} // namespace ovra
