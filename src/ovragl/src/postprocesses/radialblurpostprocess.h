/*
 * Declares a two-pass blur with a single setting, "blur_scale", that applies to both passes.
 */
#pragma once

#include "postprocesses/postprocess.h"

namespace ovra {

/// Streaks the image along the lines from its centre.
class RadialBlurPostProcess : public PostProcess
{
public:
    RadialBlurPostProcess();
    static QSharedPointer<RadialBlurPostProcess> create()
    {
        return QSharedPointer<RadialBlurPostProcess>::create();
    }

    void process(PostProcessContext* context) override;
    PropertyList getProperties() const override;
    void setProperty(const Property* property) override;

private:
    ShaderProgramPtr program = loadProgram("radial_blur.fs");
    // Carries the first pass's result to the second. process resizes it to the input on each call.
    Texture2DPtr workTexture = createWorkTexture();
    float blurScale = 1;
};

} // namespace ovra
