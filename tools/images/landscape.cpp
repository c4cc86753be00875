/*
 * Builds a jagged mountain mesh once, then paints it back to front under a dusk sky, and paints it
 * all again upside down as the reflection. Framings share the mesh and differ only in the canvas
 * transform. Stars and trees come from generators that restart from a fixed seed on each painting
 * call, which is what makes the reflection match the land. Later shapes simply cover earlier ones,
 * so the order of the calls matters.
 */
#include "landscape.h"

#include "canvas.h"

#include <QRandomGenerator>
#include <QVector3D>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The world has x to the right, y up from the water and z away from the eye. It is projected onto
// a plane where the origin is on the horizon and the highest peak is about one unit tall.

namespace {

// The horizon is at eye height. The main peak, 9.2 high at distance 27, projects to (0.55 - 9.2) *
// 3.3 / 27, about -1.06, which is just over one unit above it.
constexpr float eyeHeight = 0.55f;
constexpr float focalLength = 3.3f;
constexpr float shoreDistance = 19;
constexpr float cellSize = 0.95f;

/// Further than any framing sees, in projected units.
constexpr qreal extent = 4;

const QColor hazeColor(0x8a6f9b);

struct Peak
{
    float x, z, height, radius;
};

constexpr Peak peaks[] = {
    {0, 27, 9.2f, 7.6f},       {4.9f, 27.5f, 6.6f, 6.2f}, {-4.6f, 28, 5.2f, 6.5f},
    {9, 24, 4.6f, 5.5f},       {-9.5f, 31, 3.7f, 7},      {14, 29, 6, 8},
    {-16, 33, 2.3f, 7},        {-23, 30, 3.2f, 7},        {-17.5f, 22.5f, 1.5f, 4.5f},
    {3.2f, 21.5f, 1.7f, 3.5f}, {-4.5f, 23, 1.3f, 4},
};

struct Facet
{
    std::array<QVector3D, 3> corners;
    QColor color;

    QVector3D center() const { return (corners[0] + corners[1] + corners[2]) / 3; }
};

/// The same scatter on every run and every platform.
class Scatter
{
public:
    explicit Scatter(quint32 seed) : generator(seed) {}

    // Every call advances the sequence, so adding or dropping a draw changes all that follows from
    // the same seed. Callers draw at most one number per statement, because C++ leaves the order
    // in which arguments are evaluated open.
    float operator()(double low, double high) { return low + generator.bounded(high - low); }

private:
    QRandomGenerator generator;
};

QColor mix(const QColor& from, const QColor& to, qreal amount)
{
    const qreal t = std::clamp(amount, 0.0, 1.0);
    const auto blend = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return QColor::fromRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()),
                            blend(from.blueF(), to.blueF()));
}

// Needs a positive z. The result's y grows downwards, as the painter's does.
QPointF project(const QVector3D& point)
{
    return QPointF(point.x(), eyeHeight - point.y()) * focalLength / point.z();
}

// The tallest cone counts, not the sum, so slopes meet in creases and overlaps don't outgrow their
// peaks. Halfway out, the 9.2 peak still has 9.2 * 0.5^1.15, about 4.1.
float groundHeight(float x, float z)
{
    float height = 0;
    for (const Peak& peak : peaks) {
        const float rise = std::max(0.f, 1 - std::hypot(x - peak.x, z - peak.z) / peak.radius);
        height = std::max(height, peak.height * std::pow(rise, 1.15f));
    }
    return height;
}

/// Rock or snow, warm where it faces the afterglow and blue elsewhere, fading with distance.
QColor shade(const Facet& facet, float snowLine)
{
    const auto& [a, b, c] = facet.corners;
    QVector3D normal = QVector3D::normal(a, b, c);
    // Facets come in either winding, so the normal is turned to point up.
    if (normal.y() < 0)
        normal = -normal;

    const QVector3D center = facet.center();
    const bool snow = center.y() > snowLine;
    const float glow = QVector3D::dotProduct(normal, QVector3D(-0.95f, 0.2f, 0.05f));
    const float skyLight = QVector3D::dotProduct(normal, QVector3D(-0.4f, 0.9f, -0.2f));

    const QColor shadow = snow ? mix(0x4568a8, 0x93b0e0, skyLight + 0.1)
                               : mix(0x101e3c, 0x33508a, skyLight * 0.8 + 0.05);
    // The glow has its full strength from about 3.8 units up and is faint near the water, which
    // leaves the foothills in shade.
    const float reach = std::min(1.f, 0.15f + center.y() / 4.5f);
    const QColor lit = mix(shadow, snow ? 0xffdcc4 : 0xc47f82, glow * reach * 1.35);
    return mix(lit, hazeColor, (center.z() - 25) / 13);
}

/// The mountains, furthest facet first.
std::vector<Facet> buildRange()
{
    constexpr int columns = 64;
    constexpr int rows = 19;
    Scatter scatter(11);

    std::vector<QVector3D> grid;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Column 38 is at x = 0, below the main peak. With a jitter under half a cell, the
            // points of a row keep their order.
            const float x = (column - 38 + scatter(-0.33, 0.33)) * cellSize;
            const float z = 18.45f + (row + scatter(-0.33, 0.33)) * cellSize;
            const float height = groundHeight(x, z);
            // The height jitter shrinks with the ground, so flat land stays at exactly 0 and its
            // facets are dropped below.
            grid.emplace_back(x, height + std::min(height, 1.f) * scatter(-0.3, 0.3), z);
        }
    }

    std::vector<Facet> facets;
    const auto add = [&](int a, int b, int c) {
        Facet facet{{grid[a], grid[b], grid[c]}, {}};
        // Each facet draws its own snow line, which makes the edge of the snow ragged. The draw
        // comes before the test, so dropped facets don't shift the sequence.
        facet.color = shade(facet, scatter(3.3, 4.9));
        if (facet.center().y() > 0)
            facets.push_back(facet);
    };
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            const int a = row * columns + column, b = a + 1, c = a + columns, d = c + 1;
            // Splitting along the higher diagonal makes ridges rather than gullies.
            const bool ridge = grid[a].y() + grid[d].y() > grid[b].y() + grid[c].y();
            add(a, b, ridge ? d : c);
            add(ridge ? a : b, c, d);
        }
    }
    // There is no depth buffer, so nearer facets must come later. A stable sort keeps equally
    // distant ones in mesh order with any standard library.
    std::stable_sort(facets.begin(), facets.end(), [](const Facet& a, const Facet& b) {
        return a.center().z() > b.center().z();
    });
    return facets;
}

void paintSky(QPainter& painter)
{
    const QRectF sky(-extent, -extent, 2 * extent, 2 * extent);
    QLinearGradient dusk(0, 0, 0, -1.6);
    dusk.setStops(
        {{0, 0xe9967a}, {0.13, 0xa8708e}, {0.32, 0x46548e}, {0.58, 0x1c3566}, {1, 0x0b1730}});
    painter.fillRect(sky, dusk);

    painter.save();
    // Flattens the round glow into an ellipse that reaches 1.35 units sideways but only about 0.49
    // up and down.
    painter.scale(1, 0.36);
    QRadialGradient afterglow(-1.55, -0.2, 1.35);
    afterglow.setStops({{0, QColor(255, 226, 170, 255)},
                        {0.35, QColor(255, 176, 128, 130)},
                        {1, QColor(255, 150, 130, 0)}});
    painter.fillRect(sky, afterglow);
    painter.restore();

    Scatter scatter(3);
    for (int i = 0; i < 520; ++i) {
        const qreal x = scatter(-3, 3);
        const qreal height = scatter(0.55, 2.8);
        const qreal radius = scatter(0.0012, 0.0036);
        // Stars fade out towards the horizon: the first factor is 0.05 at height 0.55 and 1 from
        // height 1.5 up.
        const qreal brightness = std::min(1.0, height - 0.5) * scatter(0.25, 0.9);
        painter.setBrush(QColor::fromRgbF(0.85, 0.92, 1, brightness));
        painter.drawEllipse(QPointF(x, -height), radius, radius);
    }
}

void paintPine(QPainter& painter, QPointF foot, qreal height, const QColor& color)
{
    // Tiers start 0.2 of the height apart and are 0.4 tall, so each overlaps the next by half and
    // the fourth ends at exactly the full height. The lighter left half faces the glow.
    for (int tier = 0; tier < 4; ++tier) {
        const QPointF base = foot - QPointF(0, height * 0.2 * tier);
        const QPointF tip = base - QPointF(0, height * 0.4);
        const QPointF spread(height * (0.21 - 0.04 * tier), 0);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({base - spread, tip, base + spread}));
        painter.setBrush(color.lighter(135));
        painter.drawPolygon(QPolygonF({base - spread, tip, base}));
    }
}

/// Stands of pines along the far shore, which is at `waterline`.
void paintForest(QPainter& painter, qreal waterline)
{
    Scatter scatter(8);
    for (qreal x = -extent; x < extent; x += scatter(0.008, 0.03)) {
        // Two waves of different lengths group the trees: they are tallest where the waves add up,
        // and a clearing opens where the sum is 0.22 or less.
        const qreal vigour = 0.45 + 0.4 * std::sin(x * 2.6 - 0.4) + 0.2 * std::sin(x * 7.3);
        const qreal height = vigour * scatter(0.09, 0.19);
        if (vigour > 0.22)
            paintPine(painter, {x, waterline}, height, mix(0x0a1528, 0x11233f, scatter(0, 1)));
    }
}

/// Everything above the water, with the far shore at the origin.
void paintLand(QPainter& painter, const std::vector<Facet>& range)
{
    const qreal waterline = project({0, 0, shoreDistance}).y();
    painter.save();
    // Moves the shore, about 0.1 units below the horizon, to y = 0, the line about which the
    // reflection is flipped.
    painter.translate(0, -waterline);
    paintSky(painter);
    painter.fillRect(QRectF(-extent, waterline / 2, 2 * extent, 1), QColor(0x2b3d6b));
    for (const auto& [corners, color] : range) {
        // The outline closes the seams that antialiasing leaves between facets.
        painter.setPen(QPen(color, 0));
        painter.setBrush(color);
        painter.drawPolygon(
            QPolygonF({project(corners[0]), project(corners[1]), project(corners[2])}));
    }
    // Otherwise the pines would be outlined in the last facet's colour.
    painter.setPen(Qt::NoPen);
    paintForest(painter, waterline);
    painter.restore();
}

/// Tints the reflection, and lays ripples over it that widen towards the eye.
void paintWater(QPainter& painter)
{
    QLinearGradient depth(0, 0, 0, 0.85);
    depth.setStops({{0, QColor(52, 130, 200, 70)},
                    {0.45, QColor(20, 66, 120, 150)},
                    {1, QColor(8, 20, 42, 240)}});
    painter.fillRect(QRectF(-extent, 0, 2 * extent, extent), depth);
    painter.fillRect(QRectF(-extent, 0, 2 * extent, 0.004), QColor(170, 205, 240, 110));

    Scatter scatter(5);
    for (int i = 0; i < 150; ++i) {
        // Squaring crowds the ripples towards the shore: a draw of 0.5 gives 0.165 rather than
        // 0.315. As y stays within 0.615, the opacity factor below can't turn negative.
        const qreal y = 0.015 + 0.6 * std::pow(scatter(0, 1), 2);
        const QPointF center(scatter(-3, 3), y);
        const QPointF length(scatter(0.04, 0.16) * (1 + 3 * y), 0);
        const QPointF width(0, 0.0016 + 0.004 * y);
        painter.setBrush(QColor::fromRgbF(0.7, 0.85, 1, scatter(0.1, 0.35) * (1 - 1.4 * y)));
        painter.drawPolygon(
            QPolygonF({center - length, center - width, center + length, center + width}));
    }
}

} // namespace

QImage paintLandscape(const Framing& framing)
{
    static const std::vector<Facet> range = buildRange();

    Canvas canvas(framing.size);
    canvas.translate(framing.shore);
    canvas.scale(framing.peakHeight, framing.peakHeight);
    paintLand(canvas, range);

    // Set before the flip, so the clip is in shore coordinates and still holds for paintWater().
    // Without it, what lies below the shore would be flipped up over the land. The reflection's
    // opaque sky in turn covers whatever the first pass painted under the shore.
    canvas.setClipRect(QRectF(-extent, 0, 2 * extent, extent));
    canvas.save();
    canvas.scale(1, -0.8);
    paintLand(canvas, range);
    canvas.restore();
    paintWater(canvas);
    return canvas.finish();
}
