#pragma once

class QByteArray;
class QString;

namespace ovra {

/// Whether the file is a Collada model whose nodes are instances of each other in a loop, or so
/// often over that they come to more than a world can hold. Assimp would copy them until it
/// crashes.
bool hasRunawayInstances(const QString& path);

/// A Collada skin may leave out its bind shape matrix to mean the identity, but Assimp then takes
/// zeros, which shrink the mesh to a point. This is the file's content with the identity written
/// into every such skin; empty for a file that has none.
QByteArray withDefaultBindShapes(const QString& path);

} // namespace ovra
