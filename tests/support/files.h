#pragma once

#include <QByteArray>
#include <QString>

namespace test {

/// Writes the file, making its folder first, and returns its path.
QString writeFile(const QString& path, const QByteArray& content);

/// The file's bytes; empty when it can't be read.
QByteArray readFile(const QString& path);

/// A file or folder among Assimp's test models, such as "Collada/duck.dae".
QString testModel(const QString& relativePath = {});

} // namespace test
