#pragma once

#include "graphics/gpucontext.h"
#include "graphics/shaderprogram.h"

#include <QMap>
#include <QVariant>

#include <string>

namespace ovra {

/// An active attribute or uniform.
struct ShaderUniform
{
    GLint location = -1;
    std::string name;
    GLenum type = 0;
    QVariant value;
};

struct ShaderSampler
{
    GLint location = -1;
    std::string name;
    Texture2DPtr texture;
};

/// A program of its own, built without includes, that knows its active inputs.
class Shader
{
public:
    static ShaderPtr create(GlFunctions* gl, const QString& vertexSource,
                            const QString& fragmentSource);
    static ShaderPtr load(GlFunctions* gl, const QString& vertexPath, const QString& fragmentPath);
    static int generateId();

    /// Null when the program has no such active uniform.
    ShaderUniform* getUniform(const QString& name);

    /// Uses the program, and binds each sampler's texture on a unit, in the order of their names.
    void bind();
    void unbindTextures();

    ShaderProgram program;
    const int id = generateId();
    QMap<QString, ShaderUniform> attributes;
    QMap<QString, ShaderUniform> uniforms;
    QMap<QString, ShaderSampler> samplers;

private:
    Shader(GlFunctions* gl, const QString& vertexSource, const QString& fragmentSource);

    void findActiveInputs();

    GlFunctions* gl;
};

} // namespace ovra
