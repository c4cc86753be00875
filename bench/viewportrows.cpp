/*
 * Measures what the viewport does with a world in it, against a plain frame or a copied quad.
 * Figure and reference take turns in one editor, and timing a frame leaves its world there. So a
 * figure that needs the other world has to set it again in every turn.
 */
#include "rows.h"

#include "editordriver.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "widgets/viewport/sceneviewwidget.h"
#include "worlds.h"

namespace bench {
namespace {

constexpr int rounds = 7;

/// An editor with two worlds to switch between: the default one, and another to add to.
struct TwoWorlds
{
    // The editor opens the world it creates, so scene() gives that one only after createWorld.
    TwoWorlds()
    {
        editor.createWorld("World");
        other = editor.scene();
        plain = editor->createDefaultScene();
    }

    Comparison againstCopy(const ovra::ScenePtr& world)
    {
        return compare(
            rounds, [&] { return editor.timeFrame(world); }, [&] { return editor.timeCopy(); },
            "copy");
    }

    Comparison againstFrame(const Sampler& figure)
    {
        return compare(
            rounds, figure, [&] { return editor.timeFrame(plain); }, "frame");
    }

    // Declared before the scenes, so it is constructed before them and destroyed after them.
    EditorDriver editor;
    ovra::ScenePtr plain;
    ovra::ScenePtr other;
};

} // namespace

Comparison measureFrame()
{
    TwoWorlds worlds;
    return worlds.againstCopy(worlds.plain);
}

Comparison measureFrameWithCubes()
{
    TwoWorlds worlds;
    addCubes(*worlds.other, 1000);
    return worlds.againstCopy(worlds.other);
}

Comparison measureFrameWithParticles()
{
    TwoWorlds worlds;
    addParticles(*worlds.other, 10'000);
    return worlds.againstFrame([&] { return worlds.editor.timeFrame(worlds.other); });
}

Comparison measureSelect()
{
    TwoWorlds worlds;
    addCubes(*worlds.other, 1000);
    const QList<ovra::SceneNodePtr> cubes = worlds.other->rootNode->getChildren().mid(3);

    return worlds.againstFrame([&] {
        worlds.editor->setScene(worlds.other);
        // Not counted. It moves the selection to the far end, so that the first timed one has to
        // travel as well.
        worlds.editor.timeSelect(cubes.last());

        // Far apart, so that the hierarchy has to scroll to each.
        Samples samples;
        // For 1000 cubes this takes 0, 200, 400, 600 and 800, and the median is the third fastest.
        for (int i = 0; i < cubes.size(); i += 200)
            samples.push_back(worlds.editor.timeSelect(cubes[i]));
        return median(samples);
    });
}

Comparison measurePick()
{
    // Outlives the editor, which is declared after it, so the model files exist as long as the
    // editor does.
    const QTemporaryDir folder;
    TwoWorlds worlds;
    addModels(*worlds.other, 1'000'000 / trianglesPerModel, folder.path());
    SceneViewWidget* view = worlds.editor.view();

    return worlds.againstFrame([&] {
        worlds.editor->setScene(worlds.other);
        worlds.other->rootNode->update(0);

        // The ray goes through every model. What follows a hit is a selection, which has its row.
        const QPointF middle = view->rect().center();
        const QSignalBlocker noSelection(view);
        const double time =
            millisecondsOf([&] { view->doObjectPicking(middle, {}, true, false, false); });
        // Checked outside the timed part. A ray that hit nothing would otherwise pass for a quick
        // pick.
        if (!view->doMeshPicking(middle))
            qFatal("The ray missed the models");
        return time;
    });
}

} // namespace bench
