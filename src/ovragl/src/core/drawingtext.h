#pragma once

#include "core/drawingwork.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace ovra {

/// A picture that a drawing holds, as it was read.
struct DrawnPicture
{
    /// Null where it couldn't be read within the bytes that it was given.
    QImage picture;
    /// What reading it went through: what its decoder held, and four bytes for each pixel of its
    /// own size, however small the picture that it came to, or nothing where it wasn't decoded.
    qint64 cost = 0;
};

/// Reads a picture that a drawing holds: at most maxSide on a side, at a cost within maxBytes.
using DrawnPictureReader =
    std::function<DrawnPicture(const QByteArray& data, int maxSide, qint64 maxBytes)>;

/// A drawing as Qt's drawing reader is to parse it, and what that parse holds, estimated.
struct DrawingText
{
    /// UTF-8, without entities, declarations or processing instructions, and with the drawing's
    /// pictures read by the reader that reads all other pictures.
    QByteArray text;
    qint64 parseBytes = 0;
    /// What drawing it takes, at any size.
    std::shared_ptr<const DrawingWork> work;
};

/// The text of the drawing (SVG) at the device's position, compressed (gzip) or not. Nothing is
/// parsed before its size is known to be within bounds: it is inflated only as far as its parse
/// could take maxParseBytes, and what entities would expand to is counted before they are. The
/// pictures that it holds are read with what that leaves, and together cost no more, so that
/// many of them can't keep the reading busy for long; those beyond it are left out.
///
/// The drawing reader would read whatever file a drawing names, as a picture or as a style
/// sheet, so a picture that the drawing names by its path is left out, as are style sheets from
/// outside.
///
/// Empty where the drawing would take more to parse, where it can't be parsed, or where its
/// elements hold each other deeper than maxDrawingDepth.
std::optional<DrawingText> readDrawingText(QIODevice& device, qint64 maxParseBytes,
                                           const DrawnPictureReader& readPicture);

} // namespace ovra
