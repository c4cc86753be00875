/*
 * Writes fixture files for tests and reads files back. A write that is seen to fail ends the test
 * program through qFatal, whereas a failed read just gives no bytes.
 */
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <png.h>

#include <cstdio>
#include <vector>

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
    // An empty file gives the same result as one that can't be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString testModel(const QString& relativePath)
{
    // Without an argument, the cleaning takes off the slash that would be left at the end.
    return QDir::cleanPath(TEST_MODELS_DIR "/" + relativePath);
}

} // namespace test

namespace test {

QString writeLargePng(const QString& path, const QSize& size)
{
    QDir().mkpath(QFileInfo(path).path());
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, so it has to come before the calls
    // that write. A null png gives a null info too, and testing that first keeps setjmp from using
    // it.
    if (!file || !info || setjmp(png_jmpbuf(png)))
        qFatal("%s could not be written", qPrintable(path));
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(size.width()) * 3);
    for (int y = 0; y < size.height(); ++y) {
        // Here x counts bytes, three to a pixel. In a picture 4 pixels wide, green is 0, 64, 128
        // and 192 at the offsets 0, 3, 6 and 9 of 12.
        for (size_t x = 0; x < row.size(); x += 3) {
            row[x] = png_byte(y * 256 / size.height());
            row[x + 1] = png_byte(x * 256 / row.size());
            row[x + 2] = 128;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

} // namespace test
