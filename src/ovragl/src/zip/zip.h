#pragma once

#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

/// Reading and writing ZIP archives. Entry names are UTF-8, with "/" between folders; a folder's
/// own entry ends in one. An archive that is written here holds at most 65535 entries and 4 GiB.
///
/// The functions that return an int give 0 for success and -1 for failure, a null handle included.
namespace ZipArchive {

constexpr int defaultLevel = 6;

struct Handle;
struct HandleCloser
{
    void operator()(Handle* handle) const;
};
using HandlePtr = std::unique_ptr<Handle, HandleCloser>;

/// The mode is 'r' to read, 'w' to write anew or 'a' to append. The level runs from 0, which only
/// stores, to 10; a negative one means the default. Null when the archive can't be opened.
HandlePtr open(const QString& zipPath, int level, char mode);
/// Completes the archive. It fails if any write has. Dropping the handle closes it unchecked.
int close(HandlePtr handle);

/// Starts a new entry or, when reading, finds one regardless of letter case.
int openEntry(Handle* handle, const QString& entryName);
int closeEntry(Handle* handle);

int writeEntry(Handle* handle, const void* data, size_t size);
int writeEntryFromFile(Handle* handle, const QString& filePath);

/// Receives an entry piece by piece, and returns how many of the bytes it took.
using PieceReceiver = std::function<size_t(quint64 offset, const char* data, size_t size)>;

// These read the open entry, and fail if its size or checksum is wrong.
int extractEntry(Handle* handle, const PieceReceiver& receive);
int readEntry(Handle* handle, QByteArray& content);
int readEntryToFile(Handle* handle, const QString& filePath);

/// Makes an archive of the files, each under its own name without folders.
int create(const QString& zipPath, const QStringList& files);

struct EntryInfo
{
    QString name;
    // As the archive claims them. No entry is ever read beyond its size.
    quint64 size = 0;
    quint64 compressedSize = 0;
    /// A symbolic link, as Unix archivers store one: its data is the link's target.
    bool isLink = false;
};

/// The entries in their order; none when the file isn't a sound archive.
std::optional<QVector<EntryInfo>> list(const QString& zipPath);

/// Whether an entry of that name stays inside the folder that it is extracted into.
bool isSafeEntryName(const QString& name);

/// Extracts every entry below the folder, as plain files and folders and never as links. The
/// callback hears each one's path and may stop the work with a negative result. An unsafe name
/// fails. What was extracted before a failure stays.
int extract(const QString& zipPath, const QString& folder,
            const std::function<int(const QString& path)>& onExtract = {});

} // namespace ZipArchive
