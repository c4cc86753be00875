/*
 * Collects sprites in a queue and draws them from one vertex buffer, in the order they were
 * queued. begin sends the matrices to the shader, the draw methods and allocSprite only append to
 * the queue, and end turns it into triangles, uploads them and empties it. Nothing reaches the
 * screen before end.
 */
#include "graphics/spriterenderer.h"

#include "graphics/font.h"
#include "graphics/renderdevice.h"
#include "graphics/shader.h"
#include "graphics/texture2d.h"
#include "graphics/vertexbuffer.h"

namespace ovra {
namespace {

// Two triangles of three corners. end also finds a sprite's first vertex with it: the sprite at
// index 2 starts at vertex 12.
constexpr int verticesPerSprite = 6;

} // namespace

// The smaller y is the top edge, as begin's projection has y growing downwards. With x = 10 and w
// = 32, the right corners lie at 42. The texture is left for the caller to set.
void Sprite::set(float x, float y, float w, float h, const QColor& color, float uMin, float vMin,
                 float uMax, float vMax, float z)
{
    const float red = color.redF(), green = color.greenF(), blue = color.blueF();
    const float alpha = color.alphaF();
    topLeft = {x, y, z, red, green, blue, alpha, uMin, vMin};
    topRight = {x + w, y, z, red, green, blue, alpha, uMax, vMin};
    bottomLeft = {x, y + h, z, red, green, blue, alpha, uMin, vMax};
    bottomRight = {x + w, y + h, z, red, green, blue, alpha, uMax, vMax};
}

// The layout must follow SpriteVertex field by field, as end uploads those structs as they are: 3
// + 4 + 2 floats, 36 bytes.
SpriteRenderer::SpriteRenderer(const RenderDevicePtr& device)
    : device(device), shader(Shader::load(device->getGL(), ":/assets/shaders/sprite.vert",
                                          ":/assets/shaders/sprite.frag")),
      vertexBuffer(VertexBufferPtr::create(VertexLayout()
                                               .addFloats(VertexAttribLocation::a_pos, 3)
                                               .addFloats(VertexAttribLocation::a_color, 4)
                                               .addFloats(VertexAttribLocation::a_texCoord, 2)))
{}

SpriteRendererPtr SpriteRenderer::create(const RenderDevicePtr& device)
{
    return SpriteRendererPtr(new SpriteRenderer(device));
}

void SpriteRenderer::begin()
{
    QMatrix4x4 projection;
    // Bottom is the height and top is 0, which puts the origin at the top left. In a viewport of
    // 800 x 600, (800, 600) is the bottom right corner.
    projection.ortho(0, device->getViewport().width(), device->getViewport().height(), 0, -10, 10);
    device->setShader(shader);
    shader->program.set("u_viewMatrix", QMatrix4x4());
    shader->program.set("u_projMatrix", projection);
}

void SpriteRenderer::draw(const Texture2DPtr& texture, const QVector2D& position,
                          const QColor& color)
{
    if (!texture)
        return;
    Sprite* sprite = allocSprite();
    sprite->texture = texture;
    sprite->set(position.x(), position.y(), texture->getWidth(), texture->getHeight(), color, 0, 0,
                1, 1, 0);
}

void SpriteRenderer::drawString(const FontPtr& font, const QString& text, QVector2D position,
                                const QColor& color)
{
    for (const QChar character : text) {
        const FontGlyph glyph = font->glyphs.value(character);
        draw(glyph.texture, position, color);
        // Moves on even when draw skipped a glyph without a texture, so a blank still takes its
        // width. From x = 10, widths of 8 and 6 put the third glyph at 24.
        position += QVector2D(glyph.width, 0);
    }
}

Sprite* SpriteRenderer::allocSprite()
{
    // The pointer leads into the vector, which may move its sprites when it next grows.
    return &queue.emplace_back();
}

void SpriteRenderer::end()
{
    // Set before the test for an empty queue, so that the device is left in the same state either
    // way.
    device->setRasterizerState(RasterizerState::CullNone, true);
    device->setDepthState(DepthState::Disabled, true);
    device->setBlendState(BlendState::AlphaBlend, true);
    if (queue.empty())
        return;

    vertexData.clear();
    for (const Sprite& sprite : queue) {
        for (const SpriteVertex& corner : {sprite.topLeft, sprite.topRight, sprite.bottomLeft,
                                           sprite.topRight, sprite.bottomRight, sprite.bottomLeft})
            pushVertex(corner);
    }
    vertexBuffer->setData(vertexData.data(), int(vertexData.size() * sizeof(SpriteVertex)),
                          GL_STREAM_DRAW);
    device->setVertexBuffer(vertexBuffer);
    device->setShader(shader);

    // Neighbours in the queue that share a texture are drawn together.
    for (int first = 0, next = 1; first < int(queue.size()); ++next) {
        // The run goes on while the texture stays the same; the queue's end closes the last one.
        // For textures A, A, B, the first call draws 12 vertices from 0 and the second 6 from 12.
        if (next < int(queue.size()) && queue[next].texture == queue[first].texture)
            continue;
        device->setTexture(0, queue[first].texture);
        device->drawPrimitives(GL_TRIANGLES, first * verticesPerSprite,
                               (next - first) * verticesPerSprite);
        first = next;
    }
    queue.clear();
}

} // namespace ovra
