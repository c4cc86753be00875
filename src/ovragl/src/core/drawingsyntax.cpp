/*
 * Reads the number, transform, path and point syntax of vector drawings, and estimates the extent
 * and complexity of shapes without drawing them. Numbers walks through the text and yields one
 * value at a time; the other parsers are built on it. The outline functions feed each segment to
 * an Outline, which gathers bounds, length, edges and joins. Malformed data ends the reading, and
 * what was gathered up to there is returned.
 */
#include "core/drawingsyntax.h"

#include <QXmlStreamAttributes>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ovra::drawing {

// Scans by hand, because numbers may follow each other without a separator: "1.5.5-2" yields 1.5,
// 0.5 and -2. When there is no digit, the position goes back to before the sign and nothing is
// returned.
std::optional<double> Numbers::next()
{
    skipSeparators();
    const QChar* start = at;
    if (at != end && (*at == '+' || *at == '-'))
        ++at;
    bool digits = false;
    while (at != end && at->isDigit())
        ++at, digits = true;
    if (at != end && *at == '.') {
        ++at;
        while (at != end && at->isDigit())
            ++at, digits = true;
    }
    if (!digits) {
        at = start;
        return {};
    }
    if (at != end && (*at == 'e' || *at == 'E')) {
        const QChar* exponent = at++;
        if (at != end && (*at == '+' || *at == '-'))
            ++at;
        // An "e" without digits behind it isn't an exponent. It is given back so that unit() can
        // still read the "em" of "2em".
        if (at == end || !at->isDigit())
            at = exponent;
        while (at != end && at->isDigit())
            ++at;
    }
    const double value = QString(start, int(at - start)).toDouble();
    // A number too large for a double, such as 1e999, becomes 0, so that no infinity gets into the
    // sums and bounds.
    return std::isfinite(value) ? value : 0.0;
}
double Numbers::unit()
{
    // Pixels in each unit, at 90 to the inch: a point is 90 / 72 = 1.25 and a millimetre 90 /
    // 25.4.
    static const QVector<QPair<QString, double>> units{
        {"px", 1},        {"pt", 1.25}, {"pc", 15}, {"mm", 3.543307},
        {"cm", 35.43307}, {"in", 90},   {"em", 16}, {"ex", 8}};
    // Moves past the unit only when it knows it. Otherwise the position stays and the factor is 1.
    for (const auto& unit : units) {
        if (end - at >= 2 && unit.first.compare(QString(at, 2), Qt::CaseInsensitive) == 0) {
            at += 2;
            return unit.second;
        }
    }
    return 1;
}
void Outline::include(const QPointF& point)
{
    // A union leaves out a rectangle of no size.
    if (!any) {
        // The first point sets all four sides, so that the values they held before don't widen the
        // bounds.
        left = right = point.x();
        top = bottom = point.y();
    }
    left = std::min(left, point.x());
    right = std::max(right, point.x());
    top = std::min(top, point.y());
    bottom = std::max(bottom, point.y());
    bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    any = true;
}
void Outline::add(const QPointF& from, const QVector<QPointF>& through, int count)
{
    // The starting point counts towards the length but isn't added to the bounds here.
    QPointF last = from;
    for (const QPointF& point : through) {
        // For a curve this measures the polygon of the points passed in. From (0, 0) through (3,
        // 0) to (3, 4) it adds 3 + 4 = 7.
        length += std::hypot(point.x() - last.x(), point.y() - last.y());
        include(point);
        last = point;
    }
    edges += count;
    ++joins;
}
/// A coordinate or a length, in pixels.
double valueOf(const QStringRef& text, double fallback)
{
    Numbers numbers(text);
    const std::optional<double> value = numbers.next();
    // The unit has to be read after the number, from the same position: "10pt" gives 12.5. The
    // fallback is returned as it is, without a factor.
    return value ? *value * numbers.unit() : fallback;
}

double lengthOf(const QStringRef& text, double fallback)
{
    // The fallback loses its sign too.
    return std::abs(valueOf(text, fallback));
}

/// A property, from the element's style where it gives it, else from its attribute.
QStringRef propertyOf(const QXmlStreamAttributes& attributes, const QString& style,
                      QLatin1String name)
{
    // Searches from the end, so the last of several declarations wins: "fill:red;fill:blue" gives
    // blue.
    for (int at = style.lastIndexOf(name); at >= 0; at = style.lastIndexOf(name, at - 1)) {
        const int colon = style.indexOf(':', at + name.size());
        // Only blanks may stand between the name and its colon, and the name must not be the tail
        // of a longer one: "width" doesn't match inside "stroke-width:2".
        if (colon < 0
            || !style.midRef(at + name.size(), colon - at - name.size()).trimmed().isEmpty()
            || (at > 0 && (style[at - 1].isLetterOrNumber() || style[at - 1] == '-')))
            continue;
        int stop = style.indexOf(';', colon);
        // The last declaration may lack its semicolon, and its value then runs to the end of the
        // style.
        if (stop < 0)
            stop = style.size();
        return style.midRef(colon + 1, stop - colon - 1).trimmed();
    }
    return attributes.value(name).trimmed();
}

QTransform transformOf(const QStringRef& text)
{
    QTransform result;
    int at = 0;
    while (at < text.size()) {
        const int open = text.indexOf('(', at);
        const int close = text.indexOf(')', open + 1);
        if (open < 0 || close < 0)
            break;
        // The text since the previous bracket may begin with the comma that separates two steps.
        const QString name = text.mid(at, open - at).toString().remove(',').trimmed();
        Numbers numbers(text.mid(open + 1, close - open - 1));
        QVector<double> values;
        while (const std::optional<double> value = numbers.next())
            values.append(value.value());
        // Missing arguments become 0, so the branches below can index all six: "translate(5)"
        // moves by (5, 0), and "rotate(90)" turns about the origin. A name that none of them knows
        // leaves the step an identity.
        values.resize(6);
        QTransform step;
        if (name == "matrix")
            step = QTransform(values[0], values[1], values[2], values[3], values[4], values[5]);
        else if (name == "translate")
            step = QTransform::fromTranslate(values[0], values[1]);
        else if (name == "scale")
            step = QTransform::fromScale(values[0], values[1] != 0 ? values[1] : values[0]);
        else if (name == "rotate")
            step = QTransform::fromTranslate(-values[1], -values[2])
                   * QTransform().rotate(values[0])
                   * QTransform::fromTranslate(values[1], values[2]);
        else if (name == "skewX")
            step = QTransform(1, 0, std::tan(qDegreesToRadians(values[0])), 1, 0, 0);
        else if (name == "skewY")
            step = QTransform(1, std::tan(qDegreesToRadians(values[0])), 0, 1, 0, 0);
        // The last step is applied first.
        result = step * result;
        // With "translate(10) scale(2)" the x coordinate 1 is first doubled and then moved, to 12.
        at = close + 1;
    }
    return result;
}

/// The largest that the transformation makes any length, or somewhat more.
double scaleOf(const QTransform& transform)
{
    // The root of the summed squares is never below the true maximum and at most about 1.41 times
    // it: a plain scale by 2 gives 2.83.
    return std::sqrt(transform.m11() * transform.m11() + transform.m12() * transform.m12()
                     + transform.m21() * transform.m21() + transform.m22() * transform.m22());
}

// Follows the path's commands with a current point and the start of the current subpath. "M0
// 0h10v5z" gives bounds from (0, 0) to (10, 5), three edges, three joins and a length of 10 + 5 +
// 11.18.
Outline pathOutline(const QStringRef& data)
{
    Outline outline;
    Numbers numbers(data);
    QPointF current;
    QPointF start;
    QChar command;
    const auto point = [&](bool relative) -> std::optional<QPointF> {
        const std::optional<double> x = numbers.next();
        const std::optional<double> y = x ? numbers.next() : std::nullopt;
        if (!y)
            return {};
        return relative ? current + QPointF(*x, *y) : QPointF(*x, *y);
    };
    while (!numbers.atEnd()) {
        // Without a new letter the previous command repeats, as in "L1 1 2 2". Numbers before any
        // command end the reading.
        if (const QChar letter = numbers.peekLetter(); !letter.isNull())
            command = numbers.takeLetter();
        else if (command.isNull())
            break;
        const bool relative = command.isLower();
        const QChar kind = command.toUpper();
        if (kind == 'Z') {
            outline.add(current, {start}, 1);
            current = start;
            // Closing takes no numbers, so if the command were kept, a stray number behind it
            // would repeat it forever.
            command = QChar();
            continue;
        }
        std::optional<QPointF> next;
        if (kind == 'M' || kind == 'L' || kind == 'T') {
            next = point(relative);
            if (!next)
                break;
            if (kind == 'M') {
                outline.include(*next);
                start = *next;
                // Pairs after the first are lines.
                command = relative ? 'l' : 'L';
            } else {
                outline.add(current, {*next}, kind == 'T' ? curveEdges : 1);
            }
        } else if (kind == 'H' || kind == 'V') {
            const std::optional<double> value = numbers.next();
            if (!value)
                break;
            // Starts as a copy of the current point, so the other coordinate carries over and the
            // segment still has its old starting point.
            next = current;
            double& coordinate = kind == 'H' ? next->rx() : next->ry();
            coordinate = (relative ? coordinate : 0) + *value;
            outline.add(current, {*next}, 1);
        } else if (kind == 'C' || kind == 'S' || kind == 'Q') {
            QVector<QPointF> through;
            for (int i = kind == 'C' ? 3 : 2; i > 0; --i) {
                const std::optional<QPointF> control = point(relative);
                if (!control)
                    break;
                through.append(*control);
            }
            if (through.size() < (kind == 'C' ? 3 : 2))
                break;
            // Relative control points all count from the point where the segment began, since the
            // current point moves only at the end of the outer loop.
            next = through.last();
            outline.add(current, through, curveEdges);
        } else if (kind == 'A') {
            QVector<double> values;
            for (int i = 0; i < 5; ++i) {
                if (const std::optional<double> value = numbers.next())
                    values.append(*value);
            }
            // The end point is read only when all five values before it are there; they are the
            // two radii, the rotation and two flags.
            next = values.size() == 5 ? point(relative) : std::nullopt;
            if (!next)
                break;
            // Within its ellipse, which may be made larger to reach from one end to the other.
            const double chord = std::hypot(next->x() - current.x(), next->y() - current.y());
            const double radius = std::max({std::abs(values[0]), std::abs(values[1]), chord / 2});
            const QPointF corner(radius, radius);
            outline.include(current - corner);
            outline.include(current + corner);
            outline.include(*next - corner);
            outline.include(*next + corner);
            outline.edges += curveEdges;
            ++outline.joins;
            // The fourth value is the large-arc flag. On a circle, half a turn is about 3.14 radii
            // and a full one 6.28, so 4 and 8 cover them.
            outline.length += radius * (values[3] != 0 ? 8 : 4);
        } else {
            break;
        }
        current = *next;
    }
    return outline;
}

// Joins the points by straight edges. "0,0 3,0 3,4" has two edges and a length of 7; closed, it
// has three and a length of 12.
Outline pointsOutline(const QStringRef& data, bool closed)
{
    Outline outline;
    Numbers numbers(data);
    std::optional<QPointF> first;
    QPointF last;
    for (;;) {
        const std::optional<double> x = numbers.next();
        const std::optional<double> y = x ? numbers.next() : std::nullopt;
        // A last x without its y is dropped.
        if (!y)
            break;
        const QPointF point(*x, *y);
        if (first)
            outline.add(last, {point}, 1);
        else
            outline.include(point);
        // Keeps the first point once it is set, as the closing edge returns to it.
        first = first.value_or(point);
        last = point;
    }
    if (closed && first)
        outline.add(last, {*first}, 1);
    return outline;
}

} // namespace ovra::drawing
