#pragma once

#include "core/types.h"
#include "io/assetiobase.h"
#include "io/editordata.h"

#include <optional>

/// Rebuilds a world from its scene document. Whatever is missing or wrong in it takes a default.
/// Make one for each document, with the viewport's context current and the asset list filled.
class SceneReader : public AssetIOBase
{
public:
    /// Appends the document's effects to the chain, and hands back the editor's state if the
    /// document has one. Either of the two may be null.
    ovra::ScenePtr readScene(const QString& projectPath, const QJsonObject& document,
                             const ovra::PostProcessChainPtr& chain,
                             std::optional<EditorData>* editorData);
    /// Bytes that don't decode give an empty scene. To tell, use WorldStore::load.
    ovra::ScenePtr readScene(const QString& projectPath, const QByteArray& bytes,
                             const ovra::PostProcessChainPtr& chain,
                             std::optional<EditorData>* editorData);
};
