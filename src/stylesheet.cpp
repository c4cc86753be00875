/*
 * Reads a whole file as UTF-8; one that can't be opened gives an empty string.
 */
#include "stylesheet.h"

#include <QFile>

QString loadStyleSheet(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
