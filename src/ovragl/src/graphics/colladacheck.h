#pragma once

class QString;

namespace ovra {

/// Whether the file is a Collada model whose nodes are instances of each other in a loop, or so
/// often over that they come to more than a world can hold. Assimp would copy them until it
/// crashes.
bool hasRunawayInstances(const QString& path);

} // namespace ovra
