#pragma once

#include "postprocesses/postprocess.h"

namespace ovra {

/// Darkens creases, corners and where things meet, which it finds in the depth texture. Open
/// surfaces and the sky it leaves alone.
class SSAOPostProcess : public PostProcess
{
public:
    SSAOPostProcess();
    static QSharedPointer<SSAOPostProcess> create()
    {
        return QSharedPointer<SSAOPostProcess>::create();
    }

    void process(PostProcessContext* context) override;
    PropertyList getProperties() const override;
    void setProperty(const Property* property) override;

private:
    ShaderProgramPtr occlusionProgram = loadProgram("ssao.fs");
    ShaderProgramPtr applyProgram = loadProgram("ssao_apply.fs");
    Texture2DPtr occlusionTexture = createWorkTexture();

    /// Samples in each ring around a point, and rings, at most 16 of each.
    int samples = 5;
    int rings = 5;
    /// A fifth of the sampling radius in world units.
    float radius = 0.2f;
    /// The larger, the higher above a surface its occluders must rise.
    float diffArea = 0.5f;
    /// The distance from a point, as a share of the radius, at which geometry occludes most.
    float gaussBellCenter = 0.4f;
    /// How much bright pixels resist darkening.
    float lumInfluence = 0.8f;
};

} // namespace ovra
