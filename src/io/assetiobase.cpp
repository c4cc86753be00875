/*
 * Converts paths between their stored and absolute forms and reads JSON values with bounds and
 * fallbacks. Both conversions depend on the folder, which readJsonFile sets before it reads, so
 * paths found in that file resolve beside it.
 */
#include "io/assetiobase.h"

#include "core/filereading.h"
#include "core/paths.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isBuiltIn(const QString& path)
{
    return ovra::isResourcePath(path.trimmed());
}

int readComponent(const QJsonValue& value, int fallback)
{
    // A stored 300 becomes 255 and -5 becomes 0; text or a fraction such as 12.5 gives the
    // fallback.
    return std::clamp(value.toInt(fallback), 0, 255);
}

} // namespace

QDir AssetIOBase::getDirFromFileName(const QString& filePath)
{
    return QFileInfo(filePath).absoluteDir();
}

QString AssetIOBase::getRelativePath(const QString& path) const
{
    if (path.isEmpty() || isBuiltIn(path) || QDir::isRelativePath(path))
        return path;
    // A file whose name begins with a colon must not come back as a resource.
    const QString relative = folder.relativeFilePath(path);
    return isBuiltIn(relative) ? "./" + relative : relative;
}

QString AssetIOBase::getAbsolutePath(const QString& path) const
{
    if (path.isEmpty() || isBuiltIn(path))
        return path;
    // Only a regular file will do: reading a device or a pipe may never end.
    const QString absolute = QDir::cleanPath(folder.absoluteFilePath(path));
    // A missing file or a directory gives an empty path.
    return QFileInfo(absolute).isFile() ? absolute : QString();
}

QColor AssetIOBase::readColor(const QJsonObject& color)
{
    if (color.isEmpty())
        return {};
    // Without an alpha value the colour is opaque.
    return {readComponent(color[u"r"], 0), readComponent(color[u"g"], 0),
            readComponent(color[u"b"], 0), readComponent(color[u"a"], 255)};
}

QVector3D AssetIOBase::readVector3(const QJsonObject& vector)
{
    return {readFloat(vector[u"x"]), readFloat(vector[u"y"]), readFloat(vector[u"z"])};
}

double AssetIOBase::readNumber(const QJsonValue& value, double fallback)
{
    constexpr double largest = std::numeric_limits<float>::max();
    const double number = value.toDouble(fallback);
    // The limit is a float's, though the result is a double, so that readFloat's cast can't
    // overflow: 1e300 comes back as about 3.4e38.
    return std::isfinite(number) ? std::clamp(number, -largest, largest) : fallback;
}

float AssetIOBase::readFloat(const QJsonValue& value, float fallback)
{
    return float(readNumber(value, fallback));
}

QJsonObject AssetIOBase::readJsonFile(const QString& filePath)
{
    setDirFromFileName(filePath);
    // Invalid JSON or an array at the top gives an empty object, just as a stored {} does.
    return QJsonDocument::fromJson(ovra::readSourceFile(filePath)).object();
}
