#pragma once

#include "postprocesses/postprocess.h"

namespace ovra {

/// Adds a glow around bright areas, in which the dirt on a lens can show.
class BloomPostProcess : public PostProcess
{
public:
    BloomPostProcess();
    static QSharedPointer<BloomPostProcess> create()
    {
        return QSharedPointer<BloomPostProcess>::create();
    }

    void process(PostProcessContext* context) override;
    PropertyList getProperties() const override;
    void setProperty(const Property* property) override;

private:
    void blurBrightAreas(PostProcessContext* context);
    void addGlow(PostProcessContext* context);

    ShaderProgramPtr thresholdProgram = loadProgram("bloom_threshold.fs");
    ShaderProgramPtr blurProgram = loadProgram("bloom_blur.fs");
    ShaderProgramPtr combineProgram = loadProgram("bloom_combine.fs");
    Texture2DPtr hBlurTexture = createWorkTexture();
    Texture2DPtr vBlurTexture = createWorkTexture();

    /// The luma from which a pixel glows.
    float threshold = 0.5f;
    float bloomIntensity = 0.5f;
    float dirtIntensity = 2;
    Texture2DPtr dirtTexture;
};

} // namespace ovra
