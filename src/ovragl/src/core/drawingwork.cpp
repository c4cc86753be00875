#include "core/drawingwork.h"

#include "core/drawingsyntax.h"

#include <QHash>
#include <QXmlStreamAttributes>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ovra {
namespace {

using namespace drawing;

// What Qt's drawing reader was seen to take, with room, in nanoseconds: to parse an element, and
// to go over it as it draws; for each edge of an outline, each cell of the picture that an edge
// passes, and each pixel that a shape covers (four times that under a gradient); for each
// character of a text; for each pixel of a picture that it holds, and each that such a picture
// covers. Its rasterizer keeps the cells of each row in a list that every new cell walks, so a
// shape whose edges cross a row many times takes the square of them: a polygon of 500 edges
// across a picture of 4096 x 4096 took 28 s.
constexpr double parseWork = 3000;
constexpr double elementWork = 3000;
constexpr double edgeWork = 50;
constexpr double cellWork = 5;
/// A step along a row's list, where the list is as long as a picture is wide: far slower than a
/// short one, whose cells are at hand.
constexpr double crowdedCellWork = 15;
constexpr double pixelWork = 0.6;
constexpr double gradientFactor = 4;
constexpr double characterWork = 5000;
constexpr double pictureWork = 2;
constexpr double drawnPictureWork = 4;
/// For each element, for each character of the style sheets, whose rules are matched with each.
constexpr double styleWork = 2;

/// Qt keeps the pictures of glyphs up to this size, and draws larger ones as outlines.
constexpr double maxCachedGlyph = 64;
/// Edges that a glyph is taken to come to once it is flattened.
constexpr int glyphEdges = 40;
/// Qt's stroker gives each join a few edges of its own, and each dash an outline of four.
constexpr int joinEdges = 8;
constexpr int dashEdges = 4;
/// The most dashes that are counted on one outline: Qt draws an outline whose dashes would come
/// to more as a solid line.
constexpr double maxDashes = 1e6;

} // namespace

void DrawingWork::begin(const QString& name, const QXmlStreamAttributes& attributes)
{
    Element element;
    element.parent = open.isEmpty() ? -1 : open.last();
    const int index = elements.size();
    if (element.parent >= 0) {
        Element& parent = elements[element.parent];
        if (parent.lastChild >= 0)
            elements[parent.lastChild].nextSibling = index;
        else
            parent.firstChild = index;
        parent.lastChild = index;
    }
    const QString style = attributes.value(QLatin1String("style")).toString();
    const auto property = [&](const char* property) {
        return propertyOf(attributes, style, QLatin1String(property));
    };
    const auto number = [&](const char* attribute) {
        return valueOf(attributes.value(QLatin1String(attribute)));
    };
    const auto length = [&](const char* attribute) {
        return lengthOf(attributes.value(QLatin1String(attribute)));
    };
    const auto paint = [&](const QStringRef& value) {
        if (value.isEmpty() || value == QLatin1String("inherit"))
            return Paint::Inherited;
        if (value == QLatin1String("none"))
            return Paint::None;
        return value.startsWith(QLatin1String("url")) ? Paint::Gradient : Paint::Solid;
    };
    element.fill = paint(property("fill"));
    element.stroke = paint(property("stroke"));
    if (const QStringRef width = property("stroke-width"); !width.isEmpty())
        element.strokeWidth = float(lengthOf(width, 1));
    if (const QStringRef size = property("font-size"); !size.isEmpty())
        element.fontSize = float(lengthOf(size, 16));
    if (const QStringRef dashes = property("stroke-dasharray"); !dashes.isEmpty()) {
        Numbers numbers(dashes);
        double period = 0;
        while (const std::optional<double> dash = numbers.next())
            period += std::abs(*dash);
        element.dashes = float(period);
    }
    element.nonScalingStroke = property("vector-effect") == QLatin1String("non-scaling-stroke");

    const QString kind = name.toLower();
    QTransform transform = transformOf(attributes.value(QLatin1String("transform")));
    Outline outline;
    const auto box = [&](double x, double y, double width, double height, qint64 edges) {
        outline.bounds = QRectF(x, y, width, height);
        outline.length = 2 * (width + height);
        outline.edges = edges;
        outline.joins = std::min<qint64>(edges, 8);
    };
    if (kind == "path") {
        element.kind = Kind::Shape;
        outline = pathOutline(attributes.value(QLatin1String("d")));
    } else if (kind == "polyline" || kind == "polygon") {
        element.kind = Kind::Shape;
        outline = pointsOutline(attributes.value(QLatin1String("points")), kind == "polygon");
    } else if (kind == "rect") {
        element.kind = Kind::Shape;
        const bool rounded = length("rx") > 0 || length("ry") > 0;
        box(number("x"), number("y"), length("width"), length("height"),
            rounded ? 4 + 4 * curveEdges : 4);
    } else if (kind == "circle" || kind == "ellipse") {
        element.kind = Kind::Shape;
        const double rx = kind == "circle" ? length("r") : length("rx");
        const double ry = kind == "circle" ? rx : length("ry");
        box(number("cx") - rx, number("cy") - ry, 2 * rx, 2 * ry, 4 * curveEdges);
        outline.length = 4 * (rx + ry);
    } else if (kind == "line") {
        element.kind = Kind::Shape;
        outline = pointsOutline(QStringRef(), false);
        const QPointF from(number("x1"), number("y1"));
        const QPointF to(number("x2"), number("y2"));
        outline.include(from);
        outline.add(from, {to}, 1);
    } else if (kind == "text" || kind == "textarea") {
        element.kind = text < 0 ? Kind::Text : Kind::Other;
    } else if (kind == "image") {
        element.kind = Kind::Picture;
        box(number("x"), number("y"), length("width"), length("height"), 0);
    } else if (kind == "use") {
        element.kind = Kind::Use;
        transform = QTransform::fromTranslate(number("x"), number("y")) * transform;
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (attribute.qualifiedName().endsWith(QLatin1String("href"), Qt::CaseInsensitive)
                && attribute.value().startsWith('#')) {
                references.append({attribute.value().mid(1).toString(), index});
                nameBytes += references.last().first.size() * 2 + 64;
            }
        }
    } else if (kind == "defs") {
        element.kind = Kind::Defs;
    } else if (kind == "g" || kind == "svg" || kind == "a" || kind == "switch") {
        element.kind = Kind::Group;
    } else {
        // Qt's reader draws what an element that it doesn't know holds, as though it were a
        // group.
        element.kind = Kind::Group;
    }
    element.bounds = outline.bounds;
    element.length = outline.length;
    element.count = outline.edges;
    element.joins = outline.joins;
    if (!transform.isIdentity()) {
        element.transform = transforms.size();
        transforms.append(transform);
    }
    for (const char* attribute : {"id", "xml:id"}) {
        if (const QStringRef id = attributes.value(QLatin1String(attribute)); !id.isEmpty()) {
            ids.append({id.toString(), index});
            nameBytes += id.size() * 2 + 64;
        }
    }

    if (index == 0) {
        const QStringRef width = attributes.value(QLatin1String("width"));
        const QStringRef height = attributes.value(QLatin1String("height"));
        if (!width.contains('%') && !height.contains('%'))
            rootSize = QSizeF(lengthOf(width), lengthOf(height));
        Numbers box(attributes.value(QLatin1String("viewBox")));
        QVector<double> values;
        while (const std::optional<double> value = box.next())
            values.append(*value);
        if (values.size() == 4 && values[2] > 0 && values[3] > 0)
            viewBox = QRectF(values[0], values[1], values[2], values[3]);
    }
    if (element.kind == Kind::Text)
        text = index;
    inStyle = kind == "style";
    elements.append(element);
    open.append(index);
    deepest = std::max(deepest, int(open.size()));
}

void DrawingWork::setPicture(const QSize& size)
{
    if (!open.isEmpty())
        elements[open.last()].count = qint64(size.width()) * size.height();
}

void DrawingWork::addCharacters(const QStringRef& characters)
{
    if (text >= 0) {
        elements[text].count += characters.size();
        return;
    }
    if (!inStyle)
        return;
    styleCharacters += characters.size();
    const QString sheet = characters.toString();
    styledStrokes = styledStrokes || sheet.contains(QLatin1String("stroke"));
    for (const auto& [name, largest] :
         {std::pair<QLatin1String, float*>{QLatin1String("stroke-width"), &styledStrokeWidth},
          std::pair<QLatin1String, float*>{QLatin1String("font-size"), &styledFontSize}}) {
        for (int at = sheet.indexOf(name); at >= 0; at = sheet.indexOf(name, at + 1)) {
            const int colon = sheet.indexOf(':', at);
            if (colon >= 0)
                *largest = std::max(*largest, float(lengthOf(sheet.midRef(colon + 1))));
        }
    }
}

void DrawingWork::end()
{
    if (open.isEmpty())
        return;
    if (open.last() == text)
        text = -1;
    open.removeLast();
    inStyle = false;
}

void DrawingWork::finish()
{
    // Where elements share a name, the last is the one that references reach.
    QHash<QString, int> named;
    for (const auto& id : qAsConst(ids))
        named.insert(id.first, id.second);
    for (const auto& reference : qAsConst(references))
        elements[reference.second].link = named.value(reference.first, -1);
    ids.clear();
    references.clear();
    ids.squeeze();
    references.squeeze();
}

qint64 DrawingWork::bytes() const
{
    return elements.size() * qint64(sizeof(Element))
           + transforms.size() * qint64(sizeof(QTransform)) + nameBytes;
}

DrawingWork::Inherited DrawingWork::inherit(const Inherited& outer, const Element& element) const
{
    Inherited paint = outer;
    if (element.fill != Paint::Inherited)
        paint.fill = element.fill;
    if (element.stroke != Paint::Inherited)
        paint.stroke = element.stroke;
    if (element.strokeWidth >= 0)
        paint.strokeWidth = element.strokeWidth;
    if (element.fontSize >= 0)
        paint.fontSize = element.fontSize;
    if (element.dashes >= 0)
        paint.dashes = element.dashes;
    paint.nonScalingStroke = paint.nonScalingStroke || element.nonScalingStroke;
    // Rules of a style sheet may reach any element.
    if (styledStrokes && paint.stroke == Paint::None)
        paint.stroke = Paint::Solid;
    paint.strokeWidth = std::max(paint.strokeWidth, styledStrokeWidth);
    paint.fontSize = std::max(paint.fontSize, styledFontSize);
    return paint;
}

qint64 DrawingWork::costOf(const Element& element, const Inherited& paint,
                           const QTransform& toDevice, const QSize& size) const
{
    double work = elementWork;
    if (element.kind == Kind::Text)
        work += characterWork * double(element.count);
    // Only telling the drawing's size goes over it as drawing does, without drawing.
    if (size.isEmpty())
        return qint64(work + (edgeWork * double(element.count) * (element.kind == Kind::Shape)));

    const double width = size.width();
    const double height = size.height();
    const QRectF canvas(0, 0, width, height);
    const double scale = scaleOf(toDevice);
    /// Cells that edges pass, and those that crowd the rows they cross.
    const auto raster = [&](double edges, double length, const QRectF& covered, double gradient) {
        const double rows = std::clamp(covered.height(), 1.0, height);
        const double cells =
            (covered.isEmpty() ? 0 : std::min(length, edges * (width + height))) + edges;
        // A row's list is as long as the cells that its edges pass, and no wider than the shape.
        const double listed = std::min(cells / rows, std::min(covered.width(), width) + 2);
        const double crowded =
            cells * listed * (1 + crowdedCellWork * std::min(1.0, listed / 1000));
        const double area = covered.isEmpty() ? 0 : covered.width() * covered.height();
        return edges * edgeWork + cells * cellWork + crowded * crowdedCellWork
               + area * pixelWork * gradient;
    };
    const auto factor = [](Paint paint) { return paint == Paint::Gradient ? gradientFactor : 1; };

    switch (element.kind) {
    case Kind::Shape: {
        const double edges = double(element.count);
        const double length = element.length * scale;
        if (paint.fill != Paint::None)
            work += raster(edges, length, toDevice.mapRect(element.bounds) & canvas,
                           factor(paint.fill));
        if (paint.stroke != Paint::None) {
            const double strokeWidth =
                paint.nonScalingStroke
                    ? std::max<double>(paint.strokeWidth, paint.strokeWidth * scale)
                    : paint.strokeWidth * scale;
            // Joins may reach out as far as the limit of their mitres, four widths.
            const double reach = 2 * strokeWidth;
            const QRectF covered =
                toDevice.mapRect(element.bounds).adjusted(-reach, -reach, reach, reach) & canvas;
            // Both sides of each edge, and the edges of each join.
            const double joins = double(element.joins);
            double outlineEdges = 2 * edges + joins * joinEdges;
            if (paint.dashes > 0) {
                const double period =
                    std::max(1e-9, double(paint.dashes) * (paint.nonScalingStroke ? 1 : scale));
                outlineEdges += dashEdges * std::min(length / period, maxDashes);
            }
            const double outlineLength =
                2 * length + joins * std::min(M_PI * strokeWidth, width + height);
            work += raster(outlineEdges, outlineLength, covered, factor(paint.stroke));
        }
        break;
    }
    case Kind::Text: {
        const double fontSize = paint.fontSize * scale;
        const double side = std::min(fontSize, std::max(width, height));
        const QRectF glyph(0, 0, side, side);
        const double gradient = std::max(factor(paint.fill), factor(paint.stroke));
        work += double(element.count)
                * (fontSize <= maxCachedGlyph && paint.stroke == Paint::None
                       ? side * side * pixelWork * gradient
                       : raster(glyphEdges, fontSize * 8, glyph & canvas, gradient));
        break;
    }
    case Kind::Picture: {
        const QRectF covered = toDevice.mapRect(element.bounds) & canvas;
        work += double(element.count) * pictureWork
                + covered.width() * covered.height() * drawnPictureWork;
        break;
    }
    default:
        break;
    }
    return qint64(std::min(work, 1e18));
}

std::optional<QRectF> DrawingWork::walk(const QTransform& rootTransform, const QSize& size,
                                        qint64* total) const
{
    struct Step
    {
        int element;
        /// The child that was gone into last, or -1 before the first.
        int child;
        QTransform toDevice;
        Inherited paint;
    };
    QVector<Step> path;
    QVector<bool> using_(elements.size(), false);
    std::optional<QRectF> covered;

    const auto enter = [&](int index, const QTransform& outer, const Inherited& paint) {
        const Element& element = elements[index];
        const QTransform toDevice =
            element.transform >= 0 ? transforms[element.transform] * outer : outer;
        const Inherited inner = inherit(paint, element);
        *total += costOf(element, inner, toDevice, size);
        if (element.kind == Kind::Shape || element.kind == Kind::Picture) {
            const QRectF bounds = toDevice.mapRect(element.bounds);
            if (!bounds.isEmpty())
                covered = covered ? covered->united(bounds) : bounds;
        }
        path.append({index, -1, toDevice, inner});
        if (element.kind == Kind::Use)
            using_[index] = true;
        return *total <= maxDrawingWork && path.size() <= maxDrawingDepth;
    };
    if (elements.isEmpty())
        return QRectF();
    if (!enter(0, rootTransform, {}))
        return {};
    while (!path.isEmpty()) {
        Step& step = path.last();
        const Element& element = elements[step.element];
        int next = -1;
        if (element.kind == Kind::Use) {
            // Qt's reader doesn't draw a reference to what holds it.
            bool holds = element.link < 0;
            for (int outer = step.element; outer >= 0 && !holds; outer = elements[outer].parent)
                holds = outer == element.link;
            if (step.child < 0 && !holds)
                next = element.link;
        } else if (element.kind != Kind::Defs) {
            next = step.child < 0 ? element.firstChild : elements[step.child].nextSibling;
            // Nor a reference that it is drawing already, which another leads back to.
            while (next >= 0 && elements[next].kind == Kind::Use && using_[next])
                next = elements[next].nextSibling;
        }
        if (next < 0) {
            if (element.kind == Kind::Use)
                using_[step.element] = false;
            path.removeLast();
            continue;
        }
        step.child = next;
        const QTransform outer = step.toDevice;
        const Inherited paint = step.paint;
        if (!enter(next, outer, paint))
            return {};
    }
    return covered.value_or(QRectF());
}

std::optional<qint64> DrawingWork::work(const QSize& size) const
{
    if (deepest > maxDrawingDepth)
        return {};
    qint64 total = qint64((parseWork + styleWork * double(styleCharacters)) * elements.size());
    // Without a view box or a size of its own, the drawing is drawn within the bounds of what it
    // draws, which the reader finds by going over it once more each time it is read.
    const bool bounded = !viewBox.isEmpty() || !rootSize.isEmpty();
    const std::optional<QRectF> bounds = walk({}, {}, &total);
    if (!bounds)
        return {};
    if (!bounded && !walk({}, {}, &total))
        return {};
    if (size.isEmpty())
        return total;

    const QRectF source = !viewBox.isEmpty()    ? viewBox
                          : !rootSize.isEmpty() ? QRectF(QPointF(0, 0), rootSize)
                          : !bounds->isEmpty()  ? *bounds
                                                : QRectF(0, 0, 1, 1);
    const QTransform toDevice =
        QTransform::fromTranslate(-source.x(), -source.y())
        * QTransform::fromScale(size.width() / source.width(), size.height() / source.height());
    if (!walk(toDevice, size, &total))
        return {};
    return total;
}

} // namespace ovra
