#include "graphics/shaderprogram.h"

#include "animation/skeleton.h"
#include "core/filereading.h"
#include "core/paths.h"
#include "graphics/gpucontext.h"
#include "graphics/vertexlayout.h"

#include <QColor>
#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>

namespace ovra {
namespace {

constexpr int notLookedUp = -2;

constexpr std::pair<const char*, VertexAttribLocation> vertexInputs[] = {
    {"a_pos", VertexAttribLocation::a_pos},
    {"a_color", VertexAttribLocation::a_color},
    {"a_texCoord", VertexAttribLocation::a_texCoord},
    {"a_texCoord1", VertexAttribLocation::a_texCoord1},
    {"a_texCoord2", VertexAttribLocation::a_texCoord2},
    {"a_texCoord3", VertexAttribLocation::a_texCoord3},
    {"a_normal", VertexAttribLocation::a_normal},
    {"a_tangent", VertexAttribLocation::a_tangent},
    {"a_boneIndices", VertexAttribLocation::a_boneIndices},
    {"a_boneWeights", VertexAttribLocation::a_boneWeights},
};

/// The file that an include directive names; empty when it names none.
QString includedPath(const QString& directive, const QString& includingFile)
{
    // Whatever comes before the name's last backslash is dropped.
    static const QRegularExpression builtIn(R"(<(?:.+\\)?(.+\..+)>)");
    static const QRegularExpression beside(R"re("(?:.+\\)?(.+\..+)")re");

    if (const auto match = builtIn.match(directive); match.hasMatch())
        return ":assets/shaders/" + match.captured(1);
    if (const auto match = beside.match(directive); match.hasMatch())
        return QFileInfo(includingFile).absolutePath() + '/' + match.captured(1);
    return {};
}

/// Puts the included files into one shader. A few small files that each include the next twice
/// would come to terabytes, so it reads only so many and so much.
class IncludeExpander
{
public:
    /// Files other than built-in ones are read only where they lie in filesFolder, unless that is
    /// empty.
    explicit IncludeExpander(const QString& filesFolder) : filesFolder(filesFolder) {}

    /// Empty when the shader outgrows the limits.
    QString expandShader(const QString& path)
    {
        const QString source = expand(path, {});
        if (!isExhausted())
            return source;
        qDebug() << "Shader includes too much:" << path;
        return {};
    }

private:
    bool isExhausted() const { return filesLeft < 0 || charactersLeft < 0; }

    /// A file that may not be read counts as missing, and is never opened.
    QString readable(const QString& path) const
    {
        if (filesFolder.isEmpty() || path.startsWith(':'))
            return path;
        return fileWithin(path, filesFolder);
    }

    QString expand(const QString& named, QStringList filesBeingRead)
    {
        --filesLeft;
        const QString path = readable(named);
        if (path.isEmpty())
            return {};
        const QString identity = QFileInfo(path).canonicalFilePath();
        if (filesBeingRead.contains(identity)) {
            qDebug() << "Shader includes itself:" << path;
            return {};
        }
        filesBeingRead.append(identity);

        const QString text = readShaderFile(path);
        charactersLeft -= text.size();
        QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size() && !isExhausted(); ++i) {
            if (!lines[i].startsWith("#pragma include"))
                continue;
            // The line number keeps the compiler's messages true for the rest of this file.
            lines[i] = expand(includedPath(lines[i], path), filesBeingRead)
                       + QString("\n#line %1").arg(i + 2);
        }
        return lines.join('\n');
    }

    const QString filesFolder;
    int filesLeft = 256;
    int charactersLeft = maxSourceFileSize;
};

struct ProgramCache
{
    /// The vertex shader, the fragment shader and the variant.
    using Key = QStringList;

    QHash<Key, ShaderProgramPtr> bySources;
    /// Built-in shaders never change, so they need not be read again to find their program.
    QHash<Key, ShaderProgramPtr> byResourcePaths;
};

/// Qt looks for the end of the "#version" line past the end of a source that lacks one, and a NUL
/// would end the text early for the driver but not for Qt.
QString terminated(const QString& source)
{
    QString text = source.left(source.indexOf(QChar(0)));
    if (!text.endsWith('\n'))
        text += '\n';
    return text;
}

} // namespace

Uniform::Uniform(const QByteArray& name) : name(name)
{
    static QMutex mutex;
    static QHash<QByteArray, size_t> indices;

    const QMutexLocker lock(&mutex);
    index = indices.value(name, indices.size());
    indices.insert(name, index);
}

ShaderProgram::ShaderProgram(const QString& vertexSource, const QString& fragmentSource)
    : gl(currentGl())
{
    const bool compiled =
        addShaderFromSourceCode(QOpenGLShader::Vertex, terminated(vertexSource))
        && addShaderFromSourceCode(QOpenGLShader::Fragment, terminated(fragmentSource));
    if (!compiled)
        return;
    for (const auto& [name, location] : vertexInputs)
        bindAttributeLocation(name, int(location));
    // A pass that draws into two textures names its outputs so.
    gl->glBindFragDataLocation(programId(), 0, "fragColor");
    gl->glBindFragDataLocation(programId(), 1, "secondColor");
    link();
}

bool ShaderProgram::use()
{
    gl->glUseProgram(isLinked() ? programId() : 0);
    return isLinked();
}

int ShaderProgram::location(const Uniform& uniform)
{
    if (uniform.index >= locations.size())
        locations.resize(uniform.index + 1, notLookedUp);
    int& known = locations[uniform.index];
    if (known == notLookedUp)
        known = isLinked() ? uniformLocation(uniform.name) : -1;
    return known;
}

void ShaderProgram::setBones(const Skeleton& skeleton)
{
    static const Uniform bones("u_bones");
    setUniformValueArray(location(bones), skeleton.boneTransforms.constData(),
                         std::min(skeleton.boneTransforms.size(), Skeleton::maxShaderBones));
}

QString readShaderFile(const QString& path)
{
    return QString::fromUtf8(readSourceFile(path));
}

QString loadShaderSource(const QString& path, const QString& filesFolder)
{
    // Both a shader and the frame that it includes may state a version, but only one can stay.
    static const QRegularExpression version("^#version.*", QRegularExpression::MultilineOption);
    const QString source = IncludeExpander(filesFolder).expandShader(path);
    const int afterFirst = std::max(version.match(source).capturedEnd(), 0);
    return source.left(afterFirst) + source.mid(afterFirst).remove(version);
}

ShaderProgramPtr loadShaderProgram(const QString& vertexPath, const QString& fragmentPath,
                                   const QString& variant, const QString& filesFolder)
{
    auto& cache = GpuContext::current()->cache<ProgramCache>();
    if (ShaderProgramPtr known = cache.byResourcePaths.value({vertexPath, fragmentPath, variant}))
        return known;

    const QString vertexSource = loadShaderSource(vertexPath, filesFolder);
    const QString fragmentSource = loadShaderSource(fragmentPath, filesFolder);
    ShaderProgramPtr& program = cache.bySources[{vertexSource, fragmentSource, variant}];
    if (!program)
        program = ShaderProgramPtr::create(vertexSource, fragmentSource);
    if (isResourcePath(vertexPath) && isResourcePath(fragmentPath))
        cache.byResourcePaths.insert({vertexPath, fragmentPath, variant}, program);
    return program;
}

QVector3D toRgbVector(const QColor& color)
{
    return color.isValid() ? QVector3D(color.redF(), color.greenF(), color.blueF()) : QVector3D();
}

} // namespace ovra
