#pragma once

#include "io/editordata.h"
#include "io/missingfiles.h"

#include <QJsonObject>
#include <QStringList>

namespace test {

/// All that a scene document holds. Making one needs a current OpenGL context.
struct World
{
    /// Every node type and effect, keyframes, a sky, two copies of a rigged model and a material
    /// definition of its own, with no value at its default. Its files are put into the folder.
    static World sample(const QString& folder);
    /// As the editor opens it: the asset list first, then the document.
    static World open(const QString& folder, const QJsonObject& document);

    QByteArray save(const QString& folder) const;

    /// The values of the engine's objects as lines of text, with the folder left out of paths.
    QStringList describe(const QString& folder) const;

    ovra::ScenePtr scene;
    ovra::PostProcessChainPtr chain;
    EditorData editor;
    MissingFiles missingFiles = {};
};

} // namespace test
