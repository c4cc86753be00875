#pragma once

class QByteArray;
class QString;
struct aiScene;

namespace ovra {

/// Whether the file is a Collada model whose nodes are instances of each other in a loop, or so
/// often over that they come to more than a world can hold. Assimp would copy them until it
/// crashes.
bool hasRunawayInstances(const QString& path);

/// A Collada skin may leave out its bind shape matrix to mean the identity, but Assimp then takes
/// zeros, which shrink the mesh to a point. This is the file's content with the identity written
/// into every such skin; empty for a file that has none.
QByteArray withDefaultBindShapes(const QString& path);

/// A Collada skin puts its mesh in place within the node that shows it by its bind shape matrix,
/// and binds its bones in the space of the whole file. Assimp folds the bind shape into the bones'
/// offsets, so the mesh's vertices stand unplaced in the node, and the node's own placement is
/// undone by the bones. This bakes each bind shape into the vertices of the skinned meshes of the
/// model imported from that file, and makes their bones' offsets map the node's space to the
/// bones', as they do in the other formats. A model of any other file stays as it is.
void placeBindShapes(const QString& path, aiScene& model);

} // namespace ovra
