#pragma once

#include <QString>

class QWidget;

/// Asks where to save a file; empty when cancelled. A name that is typed without a suffix gets that
/// of the proposed one, or the filter would hide the file from then on.
QString askForSavePath(QWidget* parent, const QString& title, const QString& proposedName,
                       const QString& filter);
