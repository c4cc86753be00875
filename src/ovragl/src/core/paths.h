#pragma once

#include <QString>

namespace ovra {

/// The clean absolute form of a path below the program's own folder.
QString getAbsoluteAssetPath(const QString& relativePath);

/// Joins two pieces into a folder path: "a/b/".
QString joinPath(const QString& a, const QString& b);

/// Whether the path names a file that is compiled into the program (":" or "qrc:").
bool isResourcePath(const QString& path);

/// Whether the file comes with the program: compiled into it, or installed in its own folder.
bool isProgramFile(const QString& path);

/// A text that changes whenever the file does: its path, size and time of change.
QString fileVersionKey(const QString& path);

/// Whether the path is the folder's, or lies below it. Only the texts are compared.
bool isWithin(const QString& path, const QString& folder);

/// The clean absolute form of a path that names a regular file in the folder or below it, once
/// every link on the way is resolved. Empty where the path leads out of the folder, by ".." or
/// through a link, and where it names nothing that can be read: what a folder's files name is
/// kept from reading anything outside it.
QString fileWithin(const QString& path, const QString& folder);

} // namespace ovra
