#pragma once

#include "core/types.h"

#include <QOpenGLShaderProgram>

#include <vector>

namespace ovra {

/// The name of a uniform, registered once so that programs find its location without comparing
/// text. Code that runs for every draw keeps these in constants; elsewhere a literal will do.
class Uniform
{
public:
    Uniform(const char* name) : Uniform(QByteArray(name)) {}
    explicit Uniform(const QString& name) : Uniform(name.toUtf8()) {}
    explicit Uniform(const QByteArray& name);

private:
    friend class ShaderProgram;

    QByteArray name;
    size_t index;
};

/// A linked program whose vertex inputs are at the fixed locations, and that looks each uniform
/// up only once. One that failed to build has written its log to the debug output.
class ShaderProgram : public QOpenGLShaderProgram
{
public:
    ShaderProgram(const QString& vertexSource, const QString& fragmentSource);

    /// Makes it the program in use. For one that failed to build that is none, and the result
    /// is false: don't draw.
    bool use();

    /// -1 when the program has no such uniform.
    int location(const Uniform& uniform);

    /// Sets a uniform of the program in use. One that it lacks is ignored.
    template <typename T>
    void set(const Uniform& uniform, const T& value)
    {
        if (const int at = location(uniform); at >= 0)
            setUniformValue(at, value);
    }

    /// Sends the pose as "u_bones", as much of it as the shaders hold.
    void setBones(const Skeleton& skeleton);

private:
    GlFunctions* gl;
    std::vector<int> locations;
};

/// A shader file's text as it stands. A missing file is empty.
QString readShaderFile(const QString& path);

/// A shader file's text with its includes expanded: #pragma include <name> reads a built-in
/// shader, and #pragma include "name" a file beside this one. A missing file is empty.
///
/// Given a filesFolder, the shader and what it includes are read only from built-in files and
/// from files in that folder, as fileWithin finds them: any other counts as missing, so that the
/// shaders that came with a world read nothing outside it.
QString loadShaderSource(const QString& path, const QString& filesFolder = {});

/// The program of two shader files, each read as loadShaderSource reads it. Callers in one context
/// get the same program for the same sources, so each sets all the uniforms that it relies on
/// before it draws. Callers that set different uniforms of the same sources keep apart by naming
/// different variants.
ShaderProgramPtr loadShaderProgram(const QString& vertexPath, const QString& fragmentPath,
                                   const QString& variant = {}, const QString& filesFolder = {});

/// The red, green and blue of a colour for a vec3 uniform; black for an invalid colour.
QVector3D toRgbVector(const QColor& color);

} // namespace ovra
