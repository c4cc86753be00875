#pragma once

#include <QString>
#include <QVector>

/// Renames files and folders, and takes it all back when it dies, unless keep was called.
/// Everything must lie on one file system.
class FileMoves
{
public:
    FileMoves() = default;
    ~FileMoves();
    Q_DISABLE_COPY_MOVE(FileMoves)

    /// Never replaces anything.
    [[nodiscard]] bool move(const QString& from, const QString& to);

    /// Moves a folder's content into another, or the folder itself if there is no other. Files
    /// that are in the way go to backupFolder, and the target's other files stay. It fails rather
    /// than put a file in a folder's place or write through a link.
    [[nodiscard]] bool merge(const QString& folder, const QString& target,
                             const QString& backupFolder);

    void keep() { moves.clear(); }

private:
    struct Move
    {
        QString from;
        QString to;
    };

    bool replace(const QString& from, const QString& to, const QString& backup);

    QVector<Move> moves;
};
