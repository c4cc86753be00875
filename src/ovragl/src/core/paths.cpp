#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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

bool isProgramFile(const QString& path)
{
    return isResourcePath(path)
           || QDir::cleanPath(QDir(path).absolutePath())
                  .startsWith(getAbsoluteAssetPath("app") + '/');
}

QString fileVersionKey(const QString& path)
{
    if (isResourcePath(path))
        return path;
    // QFileInfo would convert the time to the local zone, which costs more than all the rest.
    struct stat file = {};
    ::stat(QFile::encodeName(path).constData(), &file);
    return path + '\n' + QString::number(file.st_size) + '\n' + QString::number(file.st_ctim.tv_sec)
           + '.' + QString::number(file.st_ctim.tv_nsec);
}

bool isWithin(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder)
           && (path.size() == folder.size() || folder.endsWith('/') || path[folder.size()] == '/');
}

QString fileWithin(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo file(QDir::cleanPath(QDir(folder).absoluteFilePath(path)));
    // Only a regular file will do: reading a device or a pipe may never end.
    if (!file.isFile())
        return {};
    const QString root = QFileInfo(folder).canonicalFilePath();
    return isWithin(file.canonicalFilePath(), root) ? file.filePath() : QString();
}

} // namespace ovra
