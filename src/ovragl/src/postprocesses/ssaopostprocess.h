#pragma once

#include "postprocesses/postprocess.h"

namespace ovra {

/// Darkens creases and corners, which it finds in the depth texture.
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
    ShaderProgramPtr program = loadProgram("ssao.fs");
    Texture2DPtr randomNormalTexture;

    // These two are shown and stored, but the shader keeps to counts of its own.
    int samples = 5;
    int rings = 5;

    float radius = 0.2f;
    /// The larger, the less a surface darkens itself.
    float diffArea = 0.5f;
    /// The difference in depth that occludes most.
    float gaussBellCenter = 0.4f;
    /// How much bright pixels resist darkening.
    float lumInfluence = 0.8f;
};

} // namespace ovra
