#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <optional>

class QXmlStreamAttributes;

/// What a drawing's attributes write, read as far as telling the work of drawing it needs: numbers
/// and lengths, style properties, transformations and the outlines of paths.
namespace ovra::drawing {

/// Edges that a curve or an arc is taken to come to once it is flattened.
constexpr int curveEdges = 16;

/// Numbers in a list of them, as drawings write them: separated by spaces or commas, or by
/// nothing where the next begins with a sign or a point.
class Numbers
{
public:
    explicit Numbers(const QStringRef& text) : at(text.cbegin()), end(text.cend()) {}

    bool atEnd()
    {
        skipSeparators();
        return at == end;
    }

    /// The next character, where it isn't part of a number.
    QChar peekLetter()
    {
        skipSeparators();
        return at != end && at->isLetter() && *at != 'e' && *at != 'E' ? *at : QChar();
    }

    QChar takeLetter() { return at != end ? *at++ : QChar(); }

    /// Empty where the next isn't a number.
    std::optional<double> next();

    /// A length's unit, in pixels of Qt's reader.
    double unit();

private:
    void skipSeparators()
    {
        while (at != end && (at->isSpace() || *at == ','))
            ++at;
    }

    const QChar* at;
    const QChar* end;
};

/// A coordinate or a length, in pixels.
double valueOf(const QStringRef& text, double fallback = 0);

/// The same, never negative.
double lengthOf(const QStringRef& text, double fallback = 0);

/// A property, from the element's style where it gives it, else from its attribute.
QStringRef propertyOf(const QXmlStreamAttributes& attributes, const QString& style,
                      QLatin1String name);

QTransform transformOf(const QStringRef& text);

/// The largest that the transformation makes any length, or somewhat more.
double scaleOf(const QTransform& transform);

/// What a path's outlines come to: their edges, their length and what they cover.
struct Outline
{
    /// Once flattened.
    qint64 edges = 0;
    /// Where one segment (a line, a curve, an arc) meets the next, as a stroke joins them.
    qint64 joins = 0;
    double length = 0;
    QRectF bounds;
    bool any = false;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    void include(const QPointF& point);

    void add(const QPointF& from, const QVector<QPointF>& through, int count);
};

Outline pathOutline(const QStringRef& data);

Outline pointsOutline(const QStringRef& data, bool closed);

} // namespace ovra::drawing
