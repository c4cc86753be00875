// Makes the built-in skies: six faces of a cube map for each.

#include "common/output.h"
#include "common/paint.h"
#include "skies/panorama.h"

#include <array>

using namespace art;

namespace {

/// Where OpenGL looks a face up: the direction of its centre, and those of its image's axes.
struct Face
{
    const char* name;
    Vec3 centre, right, down;
};

constexpr std::array<Face, 6> Faces{{{"right", {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
                                     {"left", {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                     {"top", {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                     {"bottom", {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                     {"back", {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
                                     {"front", {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}}};

void writeSky(const Output& output, const Scenery& scenery, const QString& folder,
              const QString& suffix, int size)
{
    const Panorama panorama(scenery, 4 * size);
    // The outermost pixels lie on the cube's edges, so neighbouring faces agree there exactly.
    const float stretch = 2.f * size / (size - 1);
    inParallel(Faces.size(), [&](int index) {
        const Face& face = Faces[index];
        const QImage image = paint(size, size, [&](float x, float y) {
            const Vec3 offset = face.right * (x - 0.5f) + face.down * (y - 0.5f);
            return panorama.colorTowards(face.centre + offset * stretch);
        });
        output.resources.write(
            QString("content/skies/alternative/%1/%2.%3").arg(folder, face.name, suffix), image);
    });
}

} // namespace

int main(int argc, char** argv)
{
    const Output output = Output::fromArguments(argc, argv);
    writeSky(output, cove(), "cove", "jpg", 1024);
    writeSky(output, garden(), "ame_desert", "png", 768);
    writeSky(output, bay(), "yokohama", "jpg", 1024);
    writeSky(output, field(), "field", "jpg", 1024);
    writeSky(output, creek(), "creek", "jpg", 1024);
}
