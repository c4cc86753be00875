#pragma once

#include <QDir>

class QImage;

namespace art {

/// A folder that a generator fills. Paths are relative to it, and missing folders are made.
/// A file that can't be written ends the generator with a failure, and the build with it.
class OutputFolder
{
public:
    explicit OutputFolder(const QString& path) : m_folder(path) {}

    void write(const QString& path, const QByteArray& contents) const;
    /// The path's suffix chooses the format.
    void write(const QString& path, const QImage& image) const;

private:
    QDir m_folder;
};

/// The two folders that the build passes to every generator.
struct Output
{
    OutputFolder resources; ///< Compiled into the program.
    OutputFolder app;       ///< The data folder beside the program.

    /// Ends the generator with a usage line unless it was given exactly these two.
    static Output fromArguments(int argc, char** argv);
};

} // namespace art
