#pragma once

#include <QString>

/// The text of a built-in style sheet.
QString loadStyleSheet(const QString& path);
