/*
 * Ends the process on any error, so callers never have to handle one. Pictures are encoded in
 * memory first and then take the same way to disk as plain bytes.
 */
#include "common/output.h"

#include <QBuffer>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace art {
namespace {

constexpr int JpegQuality = 92;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void OutputFolder::write(const QString& path, const QByteArray& contents) const
{
    const QFileInfo target(m_folder.absoluteFilePath(path));
    QDir().mkpath(target.path());
    // QSaveFile fills a temporary file that commit() moves into place, so a failed write leaves an
    // older target as it was.
    QSaveFile file(target.filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) < 0 || !file.commit())
        fail("Cannot write " + target.filePath() + ": " + file.errorString());
}

void OutputFolder::write(const QString& path, const QImage& image) const
{
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    QBuffer encoded;
    // A quality of -1 asks for the format's default.
    if (!image.save(&encoded, format, format == "jpg" ? JpegQuality : -1))
        fail("Cannot encode " + path);
    write(path, encoded.data());
}

Output Output::fromArguments(int argc, char** argv)
{
    if (argc != 3)
        fail(QString("Usage: %1 <resource folder> <app folder>").arg(argv[0]));
    return {OutputFolder(argv[1]), OutputFolder(argv[2])};
}

} // namespace art
