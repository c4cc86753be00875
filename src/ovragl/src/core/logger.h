#pragma once

#include <QFile>
#include <QString>

namespace ovra {

/// The process-wide log. Every line goes to Qt's debug output and, after init, to the log file.
/// For the GUI thread only.
class Logger
{
public:
    static Logger* getLogger();

    /// Appends to this file from now on. If it can't be opened, only the debug output is left.
    void init(const QString& path);

    void info(const QString& message);
    void warn(const QString& message);
    void error(const QString& message);

private:
    Logger() = default;

    void write(const char* prefix, const QString& message);

    QFile logFile;
};

void logInfo(const QString& message);

} // namespace ovra
