#pragma once

#include "core/result.h"

/// Whether a file that the user gives can be a texture: a picture that decodes, whatever it is
/// named. Otherwise why not, in a sentence for them. It reads the whole picture, at a tiny size.
Status checkTextureFile(const QString& path);
