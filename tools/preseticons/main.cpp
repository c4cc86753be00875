// Renders the icons of the material presets and the primitives into the given app folder.

#include "common/output.h"
#include "io/materialfactory.h"
#include "io/materialpreset.h"
#include "materials/custommaterial.h"
#include "offscreencontext.h"
#include "preseticons/studio.h"

#include <QGuiApplication>

using namespace art;

namespace {

QString primitivePath(const QString& name)
{
    return ":/content/primitives/" + name + ".obj";
}

// The icons are twice as large as the Presets dock shows them, for dense screens.

void renderMaterials(Studio& studio, const QDir& folder)
{
    const OutputFolder icons(folder.filePath("icons"));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        const MaterialPreset preset = MaterialPresetReader().readMaterialPreset(file.filePath());
        icons.write(
            file.baseName() + ".png",
            studio.photograph(primitivePath("sphere"), createPresetMaterial(preset), 1.06f, 128));
    }
}

void renderPrimitives(Studio& studio, const OutputFolder& icons)
{
    MaterialPreset clay;
    clay.ambientColor = Qt::gray;
    clay.diffuseColor = QColor(178, 189, 204);
    clay.specularColor = QColor(3, 3, 3);
    clay.shininess = 16;

    // Each is framed by itself, so that all of them look equally heavy.
    const std::pair<QString, float> primitives[] = {
        {"plane", 1.55f}, {"cube", 1.9f}, {"cylinder", 1.7f}, {"sphere", 1.3f}, {"torus", 1.15f}};
    for (const auto& [name, radius] : primitives) {
        icons.write(name + ".png", studio.photograph(primitivePath(name),
                                                     createPresetMaterial(clay), radius, 176));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    if (argc != 2) {
        qCritical("Usage: %s <app folder>", argv[0]);
        return EXIT_FAILURE;
    }

    const OffscreenContext context;
    const QDir app(argv[1]);
    Studio studio;
    renderMaterials(studio, app.filePath("content/materials"));
    renderPrimitives(studio, OutputFolder(app.filePath("modelpresets")));
}
