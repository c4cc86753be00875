/*
 * Reads and writes ZIP archives through minizip. A Handle carries the state of one open archive,
 * which is either read or written. Writing goes from open through openEntry, writeEntry and
 * closeEntry to close, which completes the archive and reports earlier write errors too. Reading
 * passes through extractEntry, which hands the data to a receiver in blocks and then checks size
 * and checksum. Listing and extracting walk the archive with visitEntries and stop at the first
 * entry that fails.
 */
#include "zip/zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>

namespace ZipArchive {

struct Handle
{
    // One of the two is set, or neither for reading an archive without entries.
    unzFile reader = nullptr;
    zipFile writer = nullptr;

    int level = defaultLevel;
    // Appending starts from the count of the existing archive, so the limit covers old and new
    // entries together.
    quint64 entryCount = 0;
    // When writing, an entry accepts data. When reading, the reader stands on an entry, whose data
    // may not be opened yet.
    bool entryOpen = false;
    quint64 entrySize = 0;
    // Never reset: after one lost write, each later writeEntry with data, closeEntry and close
    // fails too.
    bool writeFailed = false;
};

namespace {

constexpr int blockSize = 64 * 1024;
constexpr quint64 maxEntries = 0xFFFF;
constexpr int maxNameSize = 0xFFFF;
// One less than 0xFFFFFFFF, which in a 32-bit ZIP field means that the real value is in a ZIP64
// record.
constexpr quint64 maxSize = 0xFFFFFFFE;
constexpr uLong encryptedFlag = 1;
constexpr uLong utf8Flag = 1 << 11;
constexpr uLong madeOnUnix = 3 << 8 | 20;
constexpr uLong fileAttributes = 0100644ul << 16;
constexpr uLong folderAttributes = 040755ul << 16 | 0x10;

int resultOf(bool success)
{
    return success ? 0 : -1;
}

bool isFolderName(const QString& name)
{
    return name.endsWith('/');
}

/// Such an archive is only its end record, which minizip can't find at the start of a file.
bool isEmptyArchive(const QString& path)
{
    // Compares 20 of the record's 22 bytes. The last two hold the length of the archive's comment,
    // so an empty archive with a comment is recognized as well.
    const QByteArray start = QByteArray("PK\5\6") + QByteArray(16, 0);
    QFile file(path);
    return file.size() >= 22 && file.open(QIODevice::ReadOnly) && file.read(start.size()) == start;
}

/// minizip loses some write errors on its way up, so they are noted where they happen.
uLong writeAndWatch(voidpf handle, voidpf stream, const void* data, uLong size)
{
    FILE* file = static_cast<FILE*>(stream);
    const size_t written = std::fwrite(data, 1, size, file);
    // When ftell fails, its -1 becomes the largest quint64, so an unknown position counts as a
    // failure too.
    if (written != size || quint64(std::ftell(file)) > maxSize)
        static_cast<Handle*>(handle)->writeFailed = true;
    return written;
}

bool openReader(Handle& handle, const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (isEmptyArchive(path))
        return true;

    handle.reader = unzOpen64(QFile::encodeName(path).constData());
    unz_global_info64 info;
    if (!handle.reader || unzGetGlobalInfo64(handle.reader, &info) != UNZ_OK)
        return false;
    handle.entryCount = info.number_entry;
    return true;
}

bool openWriter(Handle& handle, const QString& path)
{
    zlib_filefunc64_def io;
    fill_fopen64_filefunc(&io);
    io.zwrite_file = writeAndWatch;
    // minizip keeps this address for its write calls, so the Handle must not move while the writer
    // is open. It lives on the heap, and moving a HandlePtr leaves it in place.
    io.opaque = &handle;
    // An empty archive that is opened to append has a count of 0 and is created anew, because
    // minizip couldn't find its end record.
    const int status = handle.entryCount > 0 ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE;
    handle.writer = zipOpen2_64(QFile::encodeName(path).constData(), status, nullptr, &io);
    return handle.writer != nullptr;
}

/// Whether everything that was written has reached the file.
bool closeFiles(Handle& handle)
{
    // Nulling the pointers makes a second call harmless: close calls this, and then HandleCloser
    // does again.
    if (handle.reader)
        unzClose(std::exchange(handle.reader, nullptr));
    // zipClose still writes the central directory, so writeFailed may be set during this call and
    // is read only afterwards.
    if (handle.writer && zipClose(std::exchange(handle.writer, nullptr), nullptr) != ZIP_OK)
        handle.writeFailed = true;
    return !handle.writeFailed;
}

bool startEntry(Handle& handle, const QString& entryName)
{
    const QByteArray name = entryName.toUtf8();
    if (handle.entryCount >= maxEntries || name.size() > maxNameSize)
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_year = now.date().year();
    // minizip counts months from 0, QDate from 1.
    info.tmz_date.tm_mon = now.date().month() - 1;
    info.tmz_date.tm_mday = now.date().day();
    info.tmz_date.tm_hour = now.time().hour();
    info.tmz_date.tm_min = now.time().minute();
    info.tmz_date.tm_sec = now.time().second();
    info.external_fa = isFolderName(entryName) ? folderAttributes : fileAttributes;

    const int level = isFolderName(entryName) ? 0 : handle.level;
    ++handle.entryCount;
    handle.entrySize = 0;
    return zipOpenNewFileInZip4(handle.writer, name.constData(), &info, nullptr, 0, nullptr, 0,
                                nullptr, level > 0 ? Z_DEFLATED : 0, level, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeOnUnix, utf8Flag)
           == ZIP_OK;
}

/// The entry that the reader stands on; none when it is of a kind that can't be read.
std::optional<EntryInfo> currentEntry(const Handle& handle)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(handle.reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return {};
    // The first call gives only the length of the name. This buffer is sized by it, and the second
    // call fills it.
    QByteArray name(int(info.size_filename), 0);
    if (unzGetCurrentFileInfo64(handle.reader, nullptr, name.data(), name.size(), nullptr, 0,
                                nullptr, 0)
        != UNZ_OK)
        return {};

    const bool knownMethod = info.compression_method == 0 || info.compression_method == Z_DEFLATED;
    if (!knownMethod || (info.flag & encryptedFlag) || name.contains('\0'))
        return {};
    // Unix archivers keep the file's mode in the upper half of the external attributes.
    constexpr uLong unixHost = 3;
    constexpr uLong fileTypeBits = 0170000;
    constexpr uLong linkType = 0120000;
    // The mode counts only if the upper byte of the version names Unix. A mode of 0120777 masked
    // with 0170000 gives 0120000, a link; 0100644 gives 0100000, a plain file.
    const bool isLink =
        (info.version >> 8) == unixHost && ((info.external_fa >> 16) & fileTypeBits) == linkType;
    return EntryInfo{QString::fromUtf8(name), info.uncompressed_size, info.compressed_size, isLink};
}

/// Opens each entry in turn, for as long as `visit` returns true.
bool visitEntries(const QString& zipPath,
                  const std::function<bool(Handle*, const EntryInfo&)>& visit)
{
    const HandlePtr handle = open(zipPath, 0, 'r');
    if (!handle)
        return false;
    // The loop positions the reader itself, so visitors can read the entry without calling
    // openEntry.
    handle->entryOpen = true;
    // An empty archive has no reader, but its count of 0 keeps the loop from touching it.
    for (quint64 i = 0; i < handle->entryCount; ++i) {
        if ((i == 0 ? unzGoToFirstFile : unzGoToNextFile)(handle->reader) != UNZ_OK)
            return false;
        const std::optional<EntryInfo> entry = currentEntry(*handle);
        if (!entry || !visit(handle.get(), *entry))
            return false;
    }
    return true;
}

std::optional<EntryInfo> entryToRead(const Handle* handle)
{
    return handle && handle->reader && handle->entryOpen ? currentEntry(*handle) : std::nullopt;
}

bool standsOnFile(const Handle* handle)
{
    const std::optional<EntryInfo> entry = entryToRead(handle);
    return entry && !isFolderName(entry->name);
}

QString baseName(const QString& path)
{
    // Strips a drive and all folders: "C:\data\a.txt" becomes "a.txt". The lookahead spares a
    // slash at the very end, so "a/b/" becomes "b/" and not an empty name.
    static const QRegularExpression folders(R"(^([A-Za-z]:)?(.*[/\\](?=.))?)");
    return QString(path).remove(folders);
}

} // namespace

void HandleCloser::operator()(Handle* handle) const
{
    closeFiles(*handle);
    delete handle;
}

HandlePtr open(const QString& zipPath, int level, char mode)
{
    level = level < 0 ? defaultLevel : level & 0xF;
    if (zipPath.isEmpty() || level > 10 || !QByteArray("rwa").contains(mode))
        return {};

    HandlePtr handle(new Handle);
    // Level 10 is accepted but becomes 9, the highest that zlib knows.
    handle->level = std::min(level, Z_BEST_COMPRESSION);
    if (mode != 'w' && !openReader(*handle, zipPath))
        return {};
    // Appending has read the entry count by now. The reader must let go of the file before the
    // writer opens it.
    if (mode != 'r' && !(closeFiles(*handle) && openWriter(*handle, zipPath)))
        return {};
    return handle;
}

int close(HandlePtr handle)
{
    return resultOf(handle && closeFiles(*handle));
}

int openEntry(Handle* handle, const QString& entryName)
{
    if (!handle || entryName.isEmpty())
        return -1;
    constexpr int ignoreCase = 2;
    if (handle->writer)
        handle->entryOpen = startEntry(*handle, entryName);
    else
        handle->entryOpen = unzLocateFile(handle->reader, entryName.toUtf8(), ignoreCase) == UNZ_OK;
    return resultOf(handle->entryOpen);
}

int closeEntry(Handle* handle)
{
    // Reading has nothing to close here, since extractEntry closes the data that it opens.
    if (!handle || !handle->writer)
        return resultOf(handle);
    handle->entryOpen = false;
    return resultOf(zipCloseFileInZip(handle->writer) == ZIP_OK && !handle->writeFailed);
}

int writeEntry(Handle* handle, const void* data, size_t size)
{
    if (!handle || !data || size == 0)
        return resultOf(handle);
    // entrySize never exceeds maxSize, so the subtraction can't wrap. The check also makes the
    // cast to unsigned below lossless.
    if (!handle->writer || !handle->entryOpen || size > maxSize - handle->entrySize)
        return -1;
    handle->entrySize += size;
    return resultOf(zipWriteInFileInZip(handle->writer, data, unsigned(size)) == ZIP_OK
                    && !handle->writeFailed);
}

int writeEntryFromFile(Handle* handle, const QString& filePath)
{
    QFile file(filePath);
    if (!handle || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return -1;

    QByteArray block(blockSize, 0);
    qint64 size = 0;
    while ((size = file.read(block.data(), block.size())) > 0) {
        if (writeEntry(handle, block.constData(), size) != 0)
            return -1;
    }
    // A read ends with 0 at the end of the file and with -1 on an error. An empty file succeeds
    // without a write.
    return resultOf(size == 0);
}

int extractEntry(Handle* handle, const PieceReceiver& receive)
{
    const std::optional<EntryInfo> entry = entryToRead(handle);
    if (!entry || unzOpenCurrentFile(handle->reader) != UNZ_OK)
        return -1;

    QByteArray block(blockSize, Qt::Uninitialized);
    quint64 offset = 0;
    int size = 0;
    // Leaves size at 0 at the end of the data, negative on a read error and positive when the
    // receiver took less than it was given. Only 0 counts as success below.
    while ((size = unzReadCurrentFile(handle->reader, block.data(), block.size())) > 0
           && receive(offset, block.constData(), size) == size_t(size))
        offset += size;

    // Closing compares the checksum, but only of an entry that was read to its claimed end.
    const bool checksumHolds = unzCloseCurrentFile(handle->reader) == UNZ_OK;
    return resultOf(size == 0 && offset == entry->size && checksumHolds);
}

int readEntry(Handle* handle, QByteArray& content)
{
    constexpr quint64 maxInMemory = 1 << 30;
    if (!standsOnFile(handle))
        return -1;
    // Pieces are appended before the checksum is known, so after a failure the content may be
    // partial.
    content.clear();
    return extractEntry(handle, [&](quint64 offset, const char* data, size_t size) -> size_t {
        // An entry of exactly 1 GiB still fits: 16384 blocks of 64 KiB are taken, and the next
        // read finds the end before this is asked again.
        if (offset >= maxInMemory)
            return 0;
        content.append(data, int(size));
        return size;
    });
}

int readEntryToFile(Handle* handle, const QString& filePath)
{
    QFile file(filePath);
    // The entry is checked first because opening for writing empties an existing file.
    if (!standsOnFile(handle) || !file.open(QIODevice::WriteOnly))
        return -1;
    const auto write = [&](quint64, const char* data, size_t size) {
        // A failed write returns -1, which as size_t can't equal the size of the piece, so
        // extraction stops.
        return size_t(file.write(data, size));
    };
    // QFile buffers its writes, so a full disk may show only when they are flushed.
    return resultOf(extractEntry(handle, write) == 0 && file.flush());
}

int create(const QString& zipPath, const QStringList& files)
{
    // A null handle needs no check here: openEntry and close both turn it into -1.
    HandlePtr handle = open(zipPath, defaultLevel, 'w');
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile() || openEntry(handle.get(), baseName(file)) != 0
            || writeEntryFromFile(handle.get(), file) != 0 || closeEntry(handle.get()) != 0)
            return -1;
    }
    return close(std::move(handle));
}

std::optional<QVector<EntryInfo>> list(const QString& zipPath)
{
    QVector<EntryInfo> entries;
    const auto collect = [&](Handle*, const EntryInfo& entry) {
        entries.append(entry);
        return true;
    };
    return visitEntries(zipPath, collect) ? std::optional(entries) : std::nullopt;
}

bool isSafeEntryName(const QString& name)
{
    // Refuses a leading slash or backslash, a drive, and ".." as a whole path component. "a/../b"
    // is refused, while "a..b" passes.
    static const QRegularExpression escapes(R"(^[/\\]|^[A-Za-z]:|(^|[/\\])\.\.([/\\]|\z))");
    return !name.isEmpty() && !name.contains(escapes);
}

int extract(const QString& zipPath, const QString& folder,
            const std::function<int(const QString& path)>& onExtract)
{
    // With an empty folder the prefix would be "/", the root of the file system.
    if (folder.isEmpty())
        return -1;
    const QString prefix = folder.endsWith('/') ? folder : folder + '/';

    return resultOf(visitEntries(zipPath, [&](Handle* handle, const EntryInfo& entry) {
        const QString path = prefix + entry.name;
        // The order matters: the name is checked before anything is made on disk, and the callback
        // hears only of finished entries. For "a/b.txt" the folder "a" is made, for "a/b/" both
        // "a" and "a/b".
        return isSafeEntryName(entry.name) && QDir().mkpath(path.left(path.lastIndexOf('/')))
               && (isFolderName(entry.name) || readEntryToFile(handle, path) == 0)
               && (!onExtract || onExtract(path) >= 0);
    }));
}

} // namespace ZipArchive
