/*
 * Draws characters with QPainter into images of their own and uploads these as textures, filling
 * the glyph map while the font is constructed. Image sizes come from the font's metrics, so the
 * pixel size has to be set before the first glyph is drawn.
 */
#include "graphics/font.h"

#include "graphics/texture2d.h"

#include <QGuiApplication>
#include <QPainter>

namespace ovra {

Font::Font(const RenderDevicePtr& device, const QString& family, int size)
    : font(family), device(device)
{
    font.setPixelSize(size);
    // A glyph is one white shape; colour fringes made for a screen's subpixels would distort it.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);

    constexpr QChar euroSign(0x20ac);
    for (ushort code = ' '; code <= 0x7f; ++code)
        renderGlyph(code, glyphs[code]);
    renderGlyph(euroSign, glyphs[euroSign]);
}

FontPtr Font::create(const RenderDevicePtr& device, int size)
{
    return create(device, "Arial", size);
}

FontPtr Font::create(const RenderDevicePtr& device, const QString& family, int size)
{
    return FontPtr(new Font(device, family, size));
}

void Font::renderGlyph(QChar character, FontGlyph& glyph) const
{
    const QFontMetrics metrics(font);
    // Room for high-density screens: a pixel ratio of 1 adds nothing, 1.5 adds 1 pixel and 2 adds
    // 2.
    const int padding = int(2 * (qGuiApp->devicePixelRatio() - 1));
    QImage image(std::max(1, metrics.horizontalAdvance(character) + padding),
                 std::max(1, metrics.height() + padding), QImage::Format_ARGB32);
    // Transparent, but white rather than black, so that smoothed edges don't darken.
    image.fill(QColor(255, 255, 255, 0));

    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text is placed by its baseline, which lies the ascent below the image's top.
    painter.drawText(0, metrics.ascent(), character);
    painter.end();

    glyph.character = character;
    glyph.width = image.width();
    glyph.height = image.height();
    glyph.texture = Texture2D::createFromImage(image);
    glyph.texture->setWrapMode(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    glyph.texture->setFilters(GL_NEAREST, GL_NEAREST);
}

} // namespace ovra
