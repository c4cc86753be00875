#pragma once

#include "materials/material.h"

namespace ovra {

/// One texture under a soft light from above, for the head that marks a viewer.
class ViewerMaterial : public Material
{
public:
    ViewerMaterial()
    {
        createProgram(":assets/shaders/viewer.vert", ":assets/shaders/viewer.frag");
    }
    static QSharedPointer<ViewerMaterial> create()
    {
        return QSharedPointer<ViewerMaterial>::create();
    }

    void setTexture(const Texture2DPtr& texture) { addTexture("tex", texture); }
    Texture2DPtr getTexture() const { return Material::getTexture("tex"); }
};

} // namespace ovra
