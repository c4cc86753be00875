#include "core/logger.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace ovra {

Logger* Logger::getLogger()
{
    static Logger logger;
    return &logger;
}

void Logger::init(const QString& path)
{
    logFile.close();
    logFile.setFileName(path);
    // On a first start the folder, the user's Documents for one, may not be there yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    logFile.open(QIODevice::Append | QIODevice::Text);
}

void Logger::info(const QString& message)
{
    write("[info]: ", message);
    qInfo().noquote() << message;
}

void Logger::warn(const QString& message)
{
    write("[warn]: ", message);
    qWarning().noquote() << message;
}

void Logger::error(const QString& message)
{
    write("[error]: ", message);
    qCritical().noquote() << message;
}

void Logger::write(const char* prefix, const QString& message)
{
    if (!logFile.isOpen())
        return;
    // Flushed at once, so that the file holds the last line before a crash.
    logFile.write(prefix + message.toUtf8() + '\n');
    logFile.flush();
}

void logInfo(const QString& message)
{
    Logger::getLogger()->info(message);
}

} // namespace ovra
