/*
 * Declares a one-pass colour effect whose only state between frames is its program and its colour,
 * which can be set directly or through the property "color".
 */
#pragma once

#include "postprocesses/postprocess.h"

#include <QColor>

namespace ovra {

/// Multiplies the image by a colour.
class ColorOverlayPostProcess : public PostProcess
{
public:
    ColorOverlayPostProcess();
    static QSharedPointer<ColorOverlayPostProcess> create()
    {
        return QSharedPointer<ColorOverlayPostProcess>::create();
    }

    QColor getColor() const { return color; }
    void setColor(const QColor& newColor) { color = newColor; }

    void process(PostProcessContext* context) override;
    PropertyList getProperties() const override;
    void setProperty(const Property* property) override;

private:
    ShaderProgramPtr program = loadProgram("coloroverlay.fs");
    // White is neutral in a multiplication.
    QColor color = Qt::white;
};

} // namespace ovra
