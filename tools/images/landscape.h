#pragma once

#include <QImage>

/// Which part of the landscape a picture shows, in pixels.
struct Framing
{
    QSize size;
    /// Where the far shore lies, straight below the highest peak.
    QPointF shore;
    /// How far that peak rises above the shore, roughly.
    qreal peakHeight;
};

/// A faceted mountain range at dusk, mirrored in its tarn.
QImage paintLandscape(const Framing& framing);
