#pragma once

// For widgets that take a dragged file.

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

/// The asset browser drags a path as text, and a file manager drags addresses. Empty for neither.
inline QString draggedPath(const QDropEvent& drag)
{
    const QUrl url = drag.mimeData()->urls().value(0);
    return url.isLocalFile() ? url.toLocalFile() : drag.mimeData()->text();
}

/// As a copy where it can be: a file manager that is told of a move deletes its file afterwards.
inline void acceptDraggedFile(QDropEvent& drag)
{
    drag.acceptProposedAction();
    if (drag.possibleActions() & Qt::CopyAction)
        drag.setDropAction(Qt::CopyAction);
}
