#include "core/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace ovra {

QString getAbsoluteAssetPath(const QString& relativePath)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + '/' + relativePath);
}

QString joinPath(const QString& a, const QString& b)
{
    return a + '/' + b + '/';
}

bool isResourcePath(const QString& path)
{
    return path.startsWith(':') || path.startsWith(QLatin1String("qrc:"));
}

QString fileVersionKey(const QString& path)
{
    if (isResourcePath(path))
        return path;
    const QFileInfo file(path);
    return path + '\n' + QString::number(file.size()) + '\n'
           + QString::number(file.metadataChangeTime().toMSecsSinceEpoch());
}

} // namespace ovra
