/*
 * Holds a colour, white until it is set, that reaches the shader at the next begin.
 */
#pragma once

#include "materials/material.h"

#include <QColor>

namespace ovra {

/// One flat colour, unlit.
class ColorMaterial : public Material
{
public:
    ColorMaterial();

    QColor getColor() const { return color; }
    void setColor(const QColor& newColor) { color = newColor; }

    void begin(GlFunctions* gl, const ScenePtr& scene) override;

private:
    QColor color = Qt::white;
};

} // namespace ovra
