// Composes the sample worlds, and writes their archives and previews into the given folder.

#include "core/projectdatabase.h"
#include "core/worldstore.h"
#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "io/scenewriter.h"
#include "offscreencontext.h"
#include "postprocesses/postprocesschain.h"
#include "render/scenerenderer.h"
#include "samples/world.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace art;

namespace {

// `name` titles the project and names the archive, while `preview` is the file name of the picture
// in the preview folder.
struct Sample
{
    const char* name;
    const char* preview;
    void (*compose)(World&);
};

constexpr Sample Samples[] = {{"Matcaps", "matcaps.png", composeMatcaps},
                              {"Particles", "particles.png", composeParticles},
                              {"Skeletal Animation", "skeletal.png", composeSkeletalAnimation},
                              {"World Background", "world.png", composeWorldBackground}};

constexpr QSize ThumbnailSize(460, 215);
// The world is drawn at 1840 by 860 and scaled down to 460 by 215, which smooths its edges. Both
// sizes have the same proportions, so ignoring the aspect ratio distorts nothing.
constexpr int Supersampling = 4;

/// Plays the seconds before the start, so that emitters are in full flow when the world stands at
/// its first frame.
void warmUp(ovra::Scene& scene)
{
    constexpr float FrameTime = 1 / 60.f;
    // A multiple of the loop lengths in use, such as 6, 8, 12, 16 and 24 seconds. The time 48 - 6
    // = 42 therefore shows the same pose as six seconds before the start, without a negative time.
    constexpr float CommonLoop = 48;
    for (int frame = -360; frame <= 0; ++frame) {
        // The last pass uses 0 and not 48, so the scene is left exactly at its first frame, which
        // is the state that `publish` then saves.
        scene.updateSceneAnimation(frame == 0 ? 0 : CommonLoop + frame * FrameTime);
        scene.clearRenderLists();
        scene.update(FrameTime);
    }
}

QImage photograph(const World& world, ovra::SceneRenderer& renderer)
{
    const QSize size = ThumbnailSize * Supersampling;
    const ovra::RenderTargetPtr target = ovra::RenderTarget::create(size.width(), size.height());
    target->addTexture(ovra::Texture2D::create(size.width(), size.height(), GL_RGBA));

    warmUp(*world.scene);
    renderer.scene = world.scene;
    renderer.showLightBillboards = false;
    renderer.renderSceneToTarget(target, world.view.editorCamera, true);
    return target->toImage()
        .scaled(ThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

/// Creates, saves and exports the world as the editor does, in a library of its own.
Status publish(const Sample& sample, const QDir& scenes)
{
    // Declared first and so destroyed last: the folder and all in it go only after the library and
    // the store that work in it. The archive has to be written elsewhere before that.
    const QTemporaryDir home;
    ProjectDatabase library;
    library.openDatabase(home.filePath("library.db"));
    WorldStore store(library, home.filePath("projects"));
    const Result<ProjectRecord> record = store.create(sample.name, {});
    if (!record)
        return record.failure();

    // The world works in the project's own folder, so the files that `compose` adds lie where the
    // export looks for the project.
    World world(record->getFilePath());
    sample.compose(world);

    const ovra::SceneRendererPtr renderer = ovra::SceneRenderer::create(false);
    QBuffer thumbnail;
    // QImage opens the closed buffer for writing by itself. The same PNG bytes serve as the
    // preview file and as the library's thumbnail.
    photograph(world, *renderer).save(&thumbnail, "png");
    OutputFolder(scenes.filePath("preview")).write(sample.preview, thumbnail.data());

    const Result<QByteArray> document = SceneWriter().getSceneData(
        world.folder, world.scene, renderer->getPostProcessChain(), &world.view);
    if (!document)
        return document.failure();
    const QString guid = record->getProjectGuid();
    // The export gets only the guid and a target path, so the document has to be in the library by
    // then.
    if (const Status saved = library.updateSceneGlobal(guid, *document, thumbnail.data()); !saved)
        return saved;
    return store.exportArchive(guid, scenes.filePath(QString(sample.name) + ".zip"));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes its own options out of `argc` and `argv` here, so the count is checked afterwards.
    const QGuiApplication application(argc, argv);
    if (argc != 2) {
        qCritical("Usage: %s <scenes folder>", argv[0]);
        return EXIT_FAILURE;
    }

    // Made after the application and before the first sample, and kept until all are done, because
    // composing already loads textures and needs the OpenGL context. The first sample that fails
    // ends the run.
    const OffscreenContext context;
    for (const Sample& sample : Samples) {
        if (const Status status = publish(sample, QDir(argv[1])); !status) {
            qCritical("%s: %s", sample.name, qPrintable(status.failure().message));
            return EXIT_FAILURE;
        }
    }
}
