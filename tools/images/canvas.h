#pragma once

#include <QImage>
#include <QPainter>

/// A transparent picture with an antialiasing painter on it.
class Canvas : public QPainter
{
public:
    /// The picture measures `size` in drawing units and has `scale` pixels to the unit.
    explicit Canvas(QSize size, int scale = 1)
        : image(size * scale, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::transparent);
        begin(&image);
        setRenderHints(Antialiasing | SmoothPixmapTransform);
        setPen(Qt::NoPen);
        QPainter::scale(scale, scale);
    }

    /// Ends the painting and hands over the picture.
    QImage finish()
    {
        end();
        return image;
    }

private:
    QImage image;
};

inline QPen roundPen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

inline const QColor accentColor(0x3498db);
