#pragma once

#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <optional>

class QXmlStreamAttributes;

namespace ovra {

/// How deep the drawing reader may go into a drawing: the elements that hold each other, and the
/// references (`use`) that lead from one to another, along any way through the drawing. Qt's
/// reader goes down that way by calling itself, which takes its thread's stack a few hundred
/// bytes at a time; at this depth the reading of any drawing fits in half a megabyte, the stack
/// that some systems give a thread that isn't the first.
constexpr int maxDrawingDepth = 256;

/// What drawing a drawing may take, in about a nanosecond of this machine's kind a unit: well
/// within the time that the largest picture that is read takes to decode (a PNG of 16384 x 16384
/// pixels).
constexpr qint64 maxDrawingWork = qint64(1500) * 1000 * 1000;

/// A drawing's elements as Qt's drawing reader will go over them, with what each will cost it,
/// so that the work of drawing it can be told before it is drawn: how often each element comes
/// to be drawn through the references that lead to it, how much of the picture it covers and how
/// many edges its outlines have.
class DrawingWork
{
public:
    /// An element begins, inside the one begun last that hasn't ended.
    void begin(const QString& name, const QXmlStreamAttributes& attributes);
    /// A picture that the drawing holds, of that size, in place of the element begun last.
    void setPicture(const QSize& size);
    /// Characters inside the element begun last.
    void addCharacters(const QStringRef& characters);
    /// The element begun last ends.
    void end();
    /// The whole drawing has been read: its references are looked up.
    void finish();

    /// The deepest that elements hold each other.
    int nesting() const { return deepest; }
    /// What the record itself holds.
    qint64 bytes() const;

    /// What reading the drawing and drawing it at that size comes to, in units of maxDrawingWork,
    /// or empty where it would go deeper than maxDrawingDepth or take more than maxDrawingWork.
    /// Without a size, what only reading it (and telling its size) takes.
    std::optional<qint64> work(const QSize& size) const;

private:
    enum class Kind : quint8 { Group, Defs, Use, Shape, Text, Picture, Other };
    enum class Paint : quint8 { Inherited, None, Solid, Gradient };

    struct Element
    {
        int parent = -1;
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
        /// What a reference leads to, once the drawing has been read.
        int link = -1;
        Kind kind = Kind::Other;
        Paint fill = Paint::Inherited;
        Paint stroke = Paint::Inherited;
        bool nonScalingStroke = false;
        /// Negative where inherited.
        float strokeWidth = -1;
        float fontSize = -1;
        /// What repeats of its stroke's dashes, zero for none; negative where inherited.
        float dashes = -1;
        /// In the element's own units, before its transformation: what its outlines cover and
        /// how long they are.
        QRectF bounds;
        double length = 0;
        /// Edges of its outlines, or characters of its text, or pixels of its picture.
        qint64 count = 0;
        /// Where the segments of its outlines meet.
        qint64 joins = 0;
        /// Into the transformations, where it has one of its own.
        int transform = -1;
    };

    struct Inherited
    {
        Paint fill = Paint::Solid;
        Paint stroke = Paint::None;
        bool nonScalingStroke = false;
        float strokeWidth = 1;
        float fontSize = 16;
        float dashes = 0;
    };

    Inherited inherit(const Inherited& outer, const Element& element) const;
    qint64 costOf(const Element& element, const Inherited& paint, const QTransform& toDevice,
                  const QSize& size) const;
    std::optional<QRectF> walk(const QTransform& rootTransform, const QSize& size,
                               qint64* total) const;

    QVector<Element> elements;
    QVector<QTransform> transforms;
    QVector<QPair<QString, int>> references;
    QVector<QPair<QString, int>> ids;
    QVector<int> open;
    /// What the names of elements and references hold.
    qint64 nameBytes = 0;
    int deepest = 0;
    /// The root's size and its view box, where it gives them.
    QSizeF rootSize;
    QRectF viewBox;
    /// What a style sheet may give any element.
    bool styledStrokes = false;
    float styledStrokeWidth = 0;
    float styledFontSize = 0;
    /// Style sheets hold rules that are matched against every element.
    qint64 styleCharacters = 0;
    bool inStyle = false;
    /// Text is laid out for its outermost element.
    int text = -1;
};

} // namespace ovra
