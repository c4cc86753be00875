// The committed sample worlds import, open whole and move.

#include "animation/animation.h"
#include "constants.h"
#include "core/paths.h"
#include "core/projectassets.h"
#include "graphics/mesh.h"
#include "graphics/texture2d.h"
#include "io/scenereader.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "storage/shelf.h"
#include "support/glcontext.h"
#include "support/testmain.h"

using namespace ovra;
using namespace test;

namespace {

/// What the node and those below it name but don't have.
QStringList missingBelow(const SceneNodePtr& node, const QString& worldFolder)
{
    QStringList missing;
    // Collects instead of stopping, so that one run names everything that is missing, as in
    // "Trefoil: mesh".
    const auto require = [&](bool present, const QString& what) {
        if (!present)
            missing += node->getName() + ": " + what;
    };
    // A file elsewhere might be found on the machine that made the sample, and on no other.
    const auto travels = [&](const QString& path) {
        // An absolute path stays as it is and a relative one is taken from the world's folder.
        // Cleaning comes before the prefix is compared: with the folder "/w", "../x.png" becomes
        // "/x.png" and is refused.
        const QString file = QDir::cleanPath(QDir(worldFolder).filePath(path));
        return (isResourcePath(file) || file.startsWith(worldFolder)) && QFile::exists(file);
    };

    if (const MeshNodePtr mesh = node.dynamicCast<MeshNode>()) {
        require(mesh->getMesh() && travels(mesh->meshPath), "mesh");
        // The cast isn't checked, so each mesh in a sample must have a CustomMaterial.
        const PropertyList properties =
            mesh->getMaterial().staticCast<CustomMaterial>()->getProperties();
        require(!properties.isEmpty(), "material definition");
        for (const PropertyPtr& property : properties) {
            const QString path = property->getValue().toString();
            // An empty path is a texture slot that isn't used. A path that is given must also
            // decode as an image, not merely exist.
            if (property->type == PropertyType::Texture && !path.isEmpty())
                require(travels(path) && !QImage(path).isNull(), path);
        }
    }
    // Stricter than travels: an image among the program's resources doesn't do for an emitter.
    if (const auto emitter = node.dynamicCast<ParticleSystemNode>())
        require(emitter->texture && emitter->texture->source.startsWith(worldFolder), "image");
    for (const AnimationPtr& clip : node->getAnimations())
        require(!clip->isEmpty(), clip->getName());

    for (const SceneNodePtr& child : node->getChildren())
        missing += missingBelow(child, worldFolder);
    return missing;
}

/// Where the node is at that time or, if it is skinned, where its bones take it.
QVector<QMatrix4x4> poseAt(Scene& scene, const SceneNodePtr& node, float time)
{
    // Changes the scene, which stays at this time afterwards.
    scene.updateSceneAnimation(time);
    const MeshNodePtr mesh = node.dynamicCast<MeshNode>();
    // Bones can move while the node stands still, so the node's own transform could hide the
    // motion of a skinned mesh.
    if (mesh && mesh->getMesh()->hasSkeleton())
        return mesh->getMesh()->getSkeleton()->boneTransforms;
    return {node->getGlobalTransform()};
}

// Searches depth first and gives the first match, or null. The node it starts from isn't compared
// itself.
SceneNodePtr findBelow(const SceneNodePtr& node, const QString& name)
{
    for (const SceneNodePtr& child : node->getChildren()) {
        if (const SceneNodePtr found = child->getName() == name ? child : findBelow(child, name))
            return found;
    }
    return {};
}

} // namespace

class SamplesTest : public QObject
{
    Q_OBJECT

    GlContext context;

private slots:
    void opensWholeAndMoves_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<bool>("hasSky");
        QTest::addColumn<QString>("mover");

        // The row's name is also the archive's file name and the world's name: "Matcaps" is read
        // from "Matcaps.zip" and must come out as a world called "Matcaps".
        QTest::newRow("Matcaps") << "matcaps.png" << false << "Trefoil";
        QTest::newRow("Particles") << "particles.png" << true << "Comet";
        QTest::newRow("Skeletal Animation") << "skeletal.png" << true << "Rubber";
        QTest::newRow("World Background") << "world.png" << true << "Viewer";
    }

    void opensWholeAndMoves()
    {
        QFETCH(QString, preview);
        QFETCH(bool, hasSky);
        QFETCH(QString, mover);
        const QString name = QTest::currentDataTag();
        const QDir samples(getAbsoluteAssetPath(Constants::SAMPLES_FOLDER));
        QVERIFY(!QImage(samples.filePath("preview/" + preview)).isNull());

        Shelf shelf;
        VERIFY_OK(
            shelf.store().importArchive(samples.filePath(name + ".zip"), [] { return false; }));
        const ProjectTileData tile = shelf.library.fetchProjects()->first();
        QCOMPARE(tile.name, name);
        QCOMPARE(QImage::fromData(tile.thumbnail).size(), QSize(460, 215));

        const Result<StoredWorld> world = shelf.store().load(tile.guid);
        VERIFY_OK(world);
        const QString folder = world->record.getFilePath();
        loadProjectAssetsNow(folder);
        std::optional<EditorData> view;
        // view stays empty unless the reader fills it, which tells whether the sample carries the
        // editor's data.
        const ScenePtr scene = SceneReader().readScene(folder, world->document, {}, &view);
        QVERIFY(view.has_value());
        QCOMPARE(!scene->skyTexture.isNull(), hasSky);
        // The joined list is compared with an empty string, so a failure prints the missing
        // things.
        QCOMPARE(missingBelow(scene->rootNode, folder).join(", "), QString());

        const SceneNodePtr node = findBelow(scene->rootNode, mover);
        QVERIFY(node);
        // Kept as a copy before the scene moves on to time 1; a mover that is the same in both
        // poses fails.
        const QVector<QMatrix4x4> start = poseAt(*scene, node, 0);
        QVERIFY(poseAt(*scene, node, 1) != start);
        // A matrix that flattens its mesh would move, and still show nothing.
        for (const QMatrix4x4& matrix : start)
            QVERIFY(matrix.determinant() > 0);
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
TARNWICK_TEST_MAIN(SamplesTest)
#include "samples_test.moc"
