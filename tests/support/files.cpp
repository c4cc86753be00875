#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace test {

QString writeFile(const QString& path, const QByteArray& content)
{
    QFileInfo(path).dir().mkpath(".");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Could not write %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString testModel(const QString& relativePath)
{
    return QDir::cleanPath(TEST_MODELS_DIR "/" + relativePath);
}

} // namespace test
