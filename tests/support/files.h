#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace test {

/// Writes the file, making its folder first, and returns its path.
QString writeFile(const QString& path, const QByteArray& content);

/// The file's bytes; empty when it can't be read.
QByteArray readFile(const QString& path);

/// A PNG of that size in bands of colour, written a row at a time, so that even one of gigapixels
/// takes little memory. Returns its path.
QString writeLargePng(const QString& path, const QSize& size);

/// A file or folder among Assimp's test models, such as "Collada/duck.dae".
QString testModel(const QString& relativePath = {});

} // namespace test
