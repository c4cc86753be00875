#pragma once

#include "postprocesses/postprocess.h"

namespace ovra {

/// Takes the colour out of the image.
class GreyscalePostProcess : public PostProcess
{
public:
    GreyscalePostProcess();
    static QSharedPointer<GreyscalePostProcess> create()
    {
        return QSharedPointer<GreyscalePostProcess>::create();
    }

    void process(PostProcessContext* context) override;

private:
    ShaderProgramPtr program = loadProgram("greyscale.fs");
};

} // namespace ovra
