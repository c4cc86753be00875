/*
 * Composes pictures from a shared landscape, lettering turned into outlines, and a logo from the
 * embedded resources. Where there is a backdrop it is painted first, and logo, text or shading go
 * on top. Positions are in drawing units whatever the canvas's scale, and text is placed by its
 * baseline.
 */
#include "pictures.h"

#include "canvas.h"
#include "landscape.h"

#include <QPainterPath>
#include <QSvgRenderer>

namespace {

constexpr QSize splashSize(815, 480);
const QColor captionColor(0xbcd6ee);

/// Text as outlines, so that the build machine's hinting and subpixel settings play no part.
/// It starts at the origin, on its baseline; `tracking` is the letter spacing in percent.
QPainterPath lettering(const QString& text, qreal size, QFont::Weight weight = QFont::Normal,
                       qreal tracking = 100)
{
    // Outlines are taken at one large size and then shrunk, so the proportions are the same at
    // every size: 16 units means a factor of 0.08. Qt quietly substitutes another family if it
    // can't find the font.
    constexpr int designSize = 200;
    QFont font("Open Sans");
    font.setPixelSize(designSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setLetterSpacing(QFont::PercentageSpacing, tracking);

    QPainterPath path;
    path.addText(0, 0, font, text);
    return QTransform::fromScale(size / designSize, size / designSize).map(path);
}

QPainterPath wordMark(qreal size)
{
    return lettering("TARNWICK", size, QFont::DemiBold, 116);
}

void write(QPainter& painter, QPointF start, const QPainterPath& text, const QColor& color)
{
    painter.fillPath(text.translated(start), color);
}

void writeCentered(QPainter& painter, QPointF middle, const QPainterPath& text, const QColor& color)
{
    // Centres the drawn shape rather than its advance width. Only x is adjusted, and the y of
    // `middle` remains the baseline.
    write(painter, middle - QPointF(text.boundingRect().center().x(), 0), text, color);
}

void drawLogo(QPainter& painter, const QRectF& bounds)
{
    QSvgRenderer(QStringLiteral(":/logo.svg")).render(&painter, bounds);
}

/// Fills the canvas with the landscape, framed in drawing units.
void drawLandscape(QPainter& painter, const Framing& framing)
{
    constexpr int oversampling = 4;
    // Painted at four times the drawing units and shrunk to the canvas's real pixels, which
    // smooths thin trees and ripples. A splash at scale 2 goes from 3260 by 1920 to 1630 by 960.
    // As viewport() counts pixels, drawImage() has nothing left to resample.
    const QImage landscape =
        paintLandscape({framing.size * oversampling, framing.shore * oversampling,
                        framing.peakHeight * oversampling});
    painter.drawImage(QRect({}, framing.size),
                      landscape.scaled(painter.viewport().size(), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation));
}

// A heart about one `size` tall that stands on `tip`. The right half runs from the tip up to the
// notch at (0, -0.78). Its mirror image, reversed, starts at that same notch and leads back down,
// so the outline closes without a gap.
QPainterPath heart(QPointF tip, qreal size)
{
    QPainterPath half;
    half.cubicTo({0.3, -0.22}, {0.55, -0.42}, {0.55, -0.68});
    half.cubicTo({0.55, -1.02}, {0.12, -1.1}, {0, -0.78});
    half.connectPath(QTransform::fromScale(-1, 1).map(half.toReversed()));
    return QTransform::fromScale(size, size).map(half).translated(tip);
}

} // namespace

QImage logo()
{
    Canvas canvas({256, 256});
    drawLogo(canvas, {0, 0, 256, 256});
    return canvas.finish();
}

QImage splash(int scale)
{
    Canvas canvas(splashSize, scale);
    // The peak stands at x = 570 with its top near 330 - 232 = 98, which leaves the left side to
    // the logo and the text.
    drawLandscape(canvas, {splashSize, {570, 330}, 232});
    drawLogo(canvas, {44, 52, 72, 72});
    write(canvas, {128, 92}, wordMark(40), Qt::white);
    write(canvas, {129, 116}, lettering("Build real-time 3D worlds", 16, QFont::Normal, 104),
          captionColor);
    return canvas.finish();
}

QImage donationReminder()
{
    Canvas canvas(splashSize, 2);
    drawLandscape(canvas, {splashSize, {625, 370}, 220});
    canvas.fillPath(heart({66, 84}, 33), QColor(0xf58f86));
    write(canvas, {98, 80}, lettering("Enjoying Tarnwick?", 32, QFont::DemiBold), Qt::white);

    QPointF line(48, 122);
    for (const char* text : {"Tarnwick is free software, kept going by the people who use it.",
                             "If you like building worlds with it, please consider a donation.",
                             "You will find out how on our website. Thank you!"}) {
        write(canvas, line, lettering(text, 16), QColor(0xdbe9f6));
        // The baselines lie at 122, 148 and 174.
        line.ry() += 26;
    }
    return canvas.finish();
}

QImage sidePanel()
{
    constexpr QSize size(170, 410);
    Canvas canvas(size);
    drawLandscape(canvas, {size, {84, 312}, 132});
    drawLogo(canvas, {55, 36, 60, 60});
    // 85 is half the panel's width, and the logo is centred there too: 55 + 60 / 2.
    writeCentered(canvas, {85, 126}, wordMark(19), Qt::white);
    return canvas.finish();
}

QImage sidePanelBackdrop()
{
    Canvas canvas({320, 900});
    QLinearGradient night(0, 0, 0, 900);
    night.setStops({{0, 0x0b1730}, {0.35, 0x14263f}, {1, 0x242424}});
    // viewport() is in pixels, which equal drawing units here because the canvas has scale 1.
    canvas.fillRect(canvas.viewport(), night);
    return canvas.finish();
}

QImage worldPlaceholder()
{
    constexpr QSize size(460, 215);
    Canvas canvas(size, 2);
    drawLandscape(canvas, {size, {290, 155}, 118});
    // Dimmed, so that it isn't taken for a picture of the world itself.
    canvas.fillRect(QRect({}, size), QColor(22, 32, 48, 150));
    return canvas.finish();
}

QImage emptyDesktop()
{
    Canvas canvas({480, 280});
    canvas.setPen(roundPen(QColor(0x66727e), 3));
    // The second peak starts on this one's right slope, and both ends of the snow's zigzag lie on
    // its slopes, so these points have to move together.
    canvas.drawPolyline(QPolygonF({{130, 130}, {214, 20}, {298, 130}}));
    canvas.drawPolyline(QPolygonF({{263, 84}, {288, 52}, {350, 130}}));
    canvas.drawPolyline(QPolygonF({{186, 57}, {202, 68}, {214, 55}, {227, 68}, {242, 57}}));
    canvas.drawEllipse(QPointF(330, 28), 11, 11);
    canvas.setPen(roundPen(accentColor, 3));
    canvas.drawLines({QLineF(104, 131, 376, 131), QLineF(160, 148, 262, 148),
                      QLineF(278, 148, 320, 148), QLineF(196, 165, 276, 165)});

    writeCentered(canvas, {240, 222}, lettering("No worlds yet", 24, QFont::DemiBold),
                  QColor(0xd6dbdf));
    writeCentered(canvas, {240, 252},
                  lettering("Create a new world, import one, or start from a sample.", 15),
                  QColor(0x97a3ad));
    return canvas.finish();
}
