/*
 * Wraps a linked program together with tables of its attributes, uniforms and samplers, filled
 * once at construction by asking OpenGL what is active. Callers put textures into the sampler
 * table, and bind hands them to consecutive units. When linking fails, the tables stay empty.
 */
#include "graphics/shader.h"

#include "graphics/texture2d.h"

#include <atomic>

namespace ovra {
namespace {

bool isSampler(GLenum type)
{
    return type == GL_SAMPLER_1D || type == GL_SAMPLER_2D || type == GL_SAMPLER_3D
           || type == GL_SAMPLER_CUBE;
}

} // namespace

Shader::Shader(GlFunctions* gl, const QString& vertexSource, const QString& fragmentSource)
    : program(vertexSource, fragmentSource), gl(gl)
{
    if (program.isLinked())
        findActiveInputs();
}

ShaderPtr Shader::create(GlFunctions* gl, const QString& vertexSource,
                         const QString& fragmentSource)
{
    return ShaderPtr(new Shader(gl, vertexSource, fragmentSource));
}

ShaderPtr Shader::load(GlFunctions* gl, const QString& vertexPath, const QString& fragmentPath)
{
    return create(gl, readShaderFile(vertexPath), readShaderFile(fragmentPath));
}

int Shader::generateId()
{
    // The atomic counter keeps ids distinct even when shaders are made on several threads.
    static std::atomic<int> nextId = 0;
    return nextId++;
}

void Shader::findActiveInputs()
{
    const GLuint programId = program.programId();
    GLint count = 0;
    GLint size = 0;
    GLenum type = 0;
    char name[256] = {};

    gl->glGetProgramiv(programId, GL_ACTIVE_ATTRIBUTES, &count);
    for (int i = 0; i < count; ++i) {
        // The buffer limits a name to 255 characters and its terminator. OpenGL reports an array
        // under the name of its first element, such as "x[0]".
        gl->glGetActiveAttrib(programId, i, sizeof name, nullptr, &size, &type, name);
        attributes.insert(name, {program.attributeLocation(name), name, type, {}});
    }

    gl->glGetProgramiv(programId, GL_ACTIVE_UNIFORMS, &count);
    for (int i = 0; i < count; ++i) {
        gl->glGetActiveUniform(programId, i, sizeof name, nullptr, &size, &type, name);
        if (isSampler(type))
            samplers.insert(name, {program.uniformLocation(name), name, {}});
        else
            uniforms.insert(name, {program.uniformLocation(name), name, type, {}});
    }
}

ShaderUniform* Shader::getUniform(const QString& name)
{
    const auto entry = uniforms.find(name);
    // The pointer leads into the uniforms map and is valid only as long as its entry.
    return entry == uniforms.end() ? nullptr : &*entry;
}

void Shader::bind()
{
    program.use();
    int unit = 0;
    for (const ShaderSampler& sampler : qAsConst(samplers)) {
        if (sampler.texture) {
            program.setUniformValue(sampler.location, unit);
            sampler.texture->bind(unit);
        } else {
            unbindTexture(gl, unit);
        }
        // A sampler without a texture still takes up a unit. With textures for the first and third
        // of three samplers, those get units 0 and 2, and unit 1 is emptied. unbindTextures relies
        // on this numbering.
        ++unit;
    }
}

void Shader::unbindTextures()
{
    for (int unit = 0; unit < samplers.size(); ++unit)
        unbindTexture(gl, unit);
    gl->glActiveTexture(GL_TEXTURE0);
}

} // namespace ovra
