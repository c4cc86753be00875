#include "core/filemoves.h"

#include "core/files.h"

#include <QDir>

FileMoves::~FileMoves()
{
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
            const QString backup = backupFolder + '/' + QString::number(moves.size());
            if (old.isDir() || !move(old.filePath(), backup)
                || !move(entry.filePath(), old.filePath()))
                return false;
        }
    }
    return true;
}
