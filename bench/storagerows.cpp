#include "rows.h"

#include "core/projectrecord.h"
#include "core/thumbnailgenerator.h"
#include "editordriver.h"
#include "graphics/modelimport.h"
#include "residentmemory.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "worlds.h"

#include <future>

#include <malloc.h>

namespace bench {
namespace {

/// Stores the default world with that many cubes, and gives its name.
QString storeCubeWorld(EditorDriver& editor, int count)
{
    const QString name = count ? QString("%1 cubes").arg(count) : "default world";
    editor.storeWorld(name, [=](ovra::Scene& world) { addCubes(world, count); });
    return name;
}

Sampler opening(EditorDriver& editor, const QString& name)
{
    return [&editor, name] {
        const double time = editor.timeOpen(name);
        editor.close();
        return time;
    };
}

Sampler saving(EditorDriver& editor, const QString& name)
{
    return [&editor, name] {
        editor.timeOpen(name);
        const double time = editor.timeSave();
        editor.close();
        return time;
    };
}

/// A world's first opening draws its models' thumbnails in the background, where that would slow
/// whatever is measured next.
void drawThumbnails(EditorDriver& editor, const QString& name, int count)
{
    const QObject receiver;
    QObject::connect(&ThumbnailGenerator::getSingleton()->renderThread,
                     &RenderThread::thumbnailComplete, &receiver, [&] { --count; });
    editor.timeOpen(name);
    editor->switchWorkspace(Workspace::Worlds);
    if (!QTest::qWaitFor([&] { return count == 0; }, test::PATIENCE_MS))
        qFatal("The thumbnails were not drawn");
    editor.close();
}

/// Assimp with the editor's options, on a thread for each file.
double timeImport(const QStringList& paths)
{
    std::vector<std::future<ovra::ImportedModel>> models;
    const double time = millisecondsOf([&] {
        for (const QString& path : paths)
            models.push_back(std::async(std::launch::async, ovra::importModel, path));
        for (const auto& model : models)
            model.wait();
    });

    // As closing a world does. Otherwise the editor's turn would find its memory ready for use.
    models.clear();
    malloc_trim(0);
    return time;
}

} // namespace

Comparison measureOpen()
{
    EditorDriver editor;
    const QString cubes = storeCubeWorld(editor, 1000);
    const QString plain = storeCubeWorld(editor, 0);
    return compare(7, opening(editor, cubes), opening(editor, plain), "open, " + plain);
}

Comparison measureSave()
{
    EditorDriver editor;
    const QString cubes = storeCubeWorld(editor, 1000);
    const QString plain = storeCubeWorld(editor, 0);
    return compare(9, saving(editor, cubes), saving(editor, plain), "save, " + plain);
}

Comparison measureGrowth()
{
    EditorDriver editor;
    const QString many = storeCubeWorld(editor, 10'000);
    const QString few = storeCubeWorld(editor, 1000);
    const Comparison open = compare(3, opening(editor, many), opening(editor, few), "open, " + few);
    const Comparison save = compare(3, saving(editor, many), saving(editor, few), "save, " + few);
    return open.ratio() > save.ratio() ? open : save;
}

Comparison measureOpenWithModels()
{
    EditorDriver editor;
    QStringList paths;
    editor.storeWorld("models", [&](ovra::Scene& world) {
        paths = addModels(world, 8, currentProject->getFilePath());
    });
    drawThumbnails(editor, "models", paths.size());
    return compare(
        5, opening(editor, "models"), [&] { return timeImport(paths); }, "Assimp alone");
}

Comparison measureLeak()
{
    EditorDriver editor;
    const QString name = storeCubeWorld(editor, 1000);

    // The median after each of the last five rounds, for it varies by a few megabytes from one
    // round to the next.
    const auto memoryAfter = [&](int rounds) {
        Samples samples;
        for (int round = 0; round < rounds; ++round) {
            editor.timeOpen(name);
            for (const ovra::SceneNodePtr& node :
                 editor.scene()->rootNode->getChildren().mid(0, 20))
                editor.timeSelect(node);
            editor.close();
            if (round >= rounds - 5)
                samples.push_back(residentMemory());
        }
        return median(samples);
    };
    // The process holds more for its first twenty or so rounds, and the same from then on, for
    // 200 rounds at least. So what a round leaves behind shows only after that.
    const double settled = memoryAfter(30);
    return {memoryAfter(45), settled, "rounds 26 to 30"};
}

} // namespace bench
