#pragma once

#include "core/types.h"

#include <QFont>
#include <QMap>

namespace ovra {

struct FontGlyph
{
    Texture2DPtr texture;
    QChar character;
    int width = 0;
    int height = 0;
};

/// A bitmap font for the sprite renderer: a texture for each printable ASCII character and the
/// euro sign, made in the current context.
class Font
{
public:
    /// The size is in pixels.
    static FontPtr create(const RenderDevicePtr& device, int size);
    static FontPtr create(const RenderDevicePtr& device, const QString& family, int size);

    void renderGlyph(QChar character, FontGlyph& glyph) const;

    QMap<QChar, FontGlyph> glyphs;

private:
    Font(const RenderDevicePtr& device, const QString& family, int size);

    QFont font;
    RenderDevicePtr device;
};

} // namespace ovra
