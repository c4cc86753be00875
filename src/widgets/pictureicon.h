#pragma once

#include <QIcon>

/// An icon for a list's item that keeps its true colours when the item is selected.
inline QIcon pictureIcon(const QPixmap& picture)
{
    QIcon icon(picture);
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}
