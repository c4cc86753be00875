/*
 * Declares an antialiasing effect of two passes, where the first prepares a picture with luma and
 * the second finds and smooths the edges from it.
 */
#pragma once

#include "postprocesses/postprocess.h"

namespace ovra {

/// Smooths jagged edges.
class FxaaPostProcess : public PostProcess
{
public:
    FxaaPostProcess();
    static QSharedPointer<FxaaPostProcess> create()
    {
        return QSharedPointer<FxaaPostProcess>::create();
    }

    /// Shown and stored, but without effect on the image.
    int getQuality() const { return quality; }
    void setQuality(int newQuality) { quality = newQuality; }

    void process(PostProcessContext* context) override;
    PropertyList getProperties() const override;
    void setProperty(const Property* property) override;

private:
    ShaderProgramPtr toneMappingProgram = loadProgram("tonemapping.fs");
    ShaderProgramPtr fxaaProgram = loadProgram("aa.fs");
    // Links the two passes. process fits it to the input, so its initial size doesn't matter.
    Texture2DPtr toneMappedTexture = createWorkTexture();
    int quality = 1;
};

} // namespace ovra
