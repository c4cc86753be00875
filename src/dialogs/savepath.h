#pragma once

#include <QString>

class QWidget;

/// Asks where to save a file; empty when cancelled. It opens where the dialog of that name was last
/// used, or else in the user's Documents folder, and remembers the folder of the answer. A name
/// that is typed without a suffix gets that of the proposed one, or the filter would hide the file
/// from then on.
QString askForSavePath(QWidget* parent, const QString& dialog, const QString& title,
                       const QString& proposedName, const QString& filter);
