#pragma once

#include "core/types.h"

#include <QColor>
#include <QVector2D>

#include <vector>

namespace ovra {

struct SpriteVertex
{
    float x, y, z;
    float red, green, blue, alpha;
    float u, v;
};

/// A textured, tinted rectangle.
struct Sprite
{
    void set(float x, float y, float w, float h, const QColor& color, float uMin, float vMin,
             float uMax, float vMax, float z);

    Texture2DPtr texture;
    SpriteVertex topLeft;
    SpriteVertex topRight;
    SpriteVertex bottomLeft;
    SpriteVertex bottomRight;
};

/// Draws pictures and text over a frame, in pixels from the top left of the device's viewport.
/// Call begin, queue any number of sprites, and call end.
class SpriteRenderer
{
public:
    static SpriteRendererPtr create(const RenderDevicePtr& device);

    void begin();
    /// Queues the texture at its own size.
    void draw(const Texture2DPtr& texture, const QVector2D& position, const QColor& color);
    /// Queues one line of text. A character that the font lacks draws nothing.
    void drawString(const FontPtr& font, const QString& text, QVector2D position,
                    const QColor& color);
    /// Queues a sprite for the caller to fill in before it queues another.
    Sprite* allocSprite();
    /// Draws the queue. Leaves the device blending, without depth test and without culling.
    void end();

private:
    explicit SpriteRenderer(const RenderDevicePtr& device);

    void pushVertex(const SpriteVertex& vertex) { vertexData.push_back(vertex); }

    RenderDevicePtr device;
    ShaderPtr shader;
    VertexBufferPtr vertexBuffer;
    std::vector<Sprite> queue;
    std::vector<SpriteVertex> vertexData;
};

} // namespace ovra
