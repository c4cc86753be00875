#pragma once

#include "core/result.h"

#include <QImage>

/// Whether a file that the user gives can be a texture: a picture that decodes, whatever it is
/// named. Otherwise why not, in a sentence for them. It reads the whole picture, at a tiny size.
Status checkTextureFile(const QString& path);
/// The same for a file whose picture was read already, as decoded: null where it couldn't be.
Status checkTextureFile(const QString& path, const QImage& decoded);
