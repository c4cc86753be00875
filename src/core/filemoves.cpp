/*
 * Each rename that succeeds is recorded in moves, and the destructor undoes those still there, so
 * a method that fails halfway just returns false and leaves the way back to it.
 */
#include "core/filemoves.h"

#include "core/files.h"

#include <QDir>

#include <unistd.h>

FileMoves::~FileMoves()
{
    // Newest first: after a replace, the new file must leave its place before the backup returns
    // there, or the backup would overwrite it.
    for (auto move = moves.crbegin(); move != moves.crend(); ++move)
        renameEntry(move->to, move->from);
}

bool FileMoves::move(const QString& from, const QString& to)
{
    if (entryExists(to) || !renameEntry(from, to))
        return false;
    moves.append({from, to});
    return true;
}

bool FileMoves::replace(const QString& from, const QString& to, const QString& backup)
{
    // With a second link as the backup, the name never stands empty, even if the program dies.
    const bool linked = ::link(QFile::encodeName(to), QFile::encodeName(backup)) == 0;
    if (!linked && !renameEntry(to, backup))
        return false;
    // Recorded before the next rename, so that an old file already renamed away comes back if that
    // one fails.
    moves.append({to, backup});

    if (!renameEntry(from, to))
        return false;
    moves.append({from, to});
    return true;
}

bool FileMoves::merge(const QString& folder, const QString& target, const QString& backupFolder)
{
    if (!entryExists(target))
        return move(folder, target);

    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(everything)) {
        const QFileInfo old(target + '/' + entry.fileName());
        if (!entryExists(old.filePath())) {
            if (!move(entry.filePath(), old.filePath()))
                return false;
        } else if (entry.isDir()) {
            if (!old.isDir() || old.isSymLink()
                || !merge(entry.filePath(), old.filePath(), backupFolder))
                return false;
        } else {
            // The list only grows during a merge, and each replace adds two records, so no number
            // comes twice: with 3 records the backup is "3", and the next one is "5" or later.
            const QString backup = backupFolder + '/' + QString::number(moves.size());
            if (old.isDir() || !replace(entry.filePath(), old.filePath(), backup))
                return false;
        }
    }
    return true;
}
