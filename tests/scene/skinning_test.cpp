#include "graphics/mesh.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/files.h"
#include "support/rigs.h"
#include "support/stage.h"
#include "support/testmain.h"

#include <QtTest>

using namespace ovra;

Q_DECLARE_METATYPE(test::Rig)

namespace {

/// The box around the points.
test::Box boundsOf(const std::vector<QVector3D>& points)
{
    test::Box box{QVector3D(1e9f, 1e9f, 1e9f), QVector3D(-1e9f, -1e9f, -1e9f)};
    for (const QVector3D& point : points) {
        for (int i = 0; i < 3; ++i) {
            box.min[i] = std::min(box.min[i], point[i]);
            box.max[i] = std::max(box.max[i], point[i]);
        }
    }
    return box;
}

std::vector<QVector3D> cornersOf(const test::Box& box, const QMatrix4x4& placement = {})
{
    std::vector<QVector3D> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back(
            placement.map({i & 1 ? box.max.x() : box.min.x(), i & 2 ? box.max.y() : box.min.y(),
                           i & 4 ? box.max.z() : box.min.z()}));
    }
    return corners;
}

/// The corners of the triangles that a click is tested against, in the world.
std::vector<QVector3D> pickedCorners(const MeshNode& node)
{
    std::vector<QVector3D> corners;
    for (const Triangle& triangle : node.getMesh()->posedTriangles().triangles) {
        for (const QVector3D& corner : {triangle.a, triangle.b, triangle.c})
            corners.push_back(node.globalTransform.map(corner));
    }
    return corners;
}

bool isNear(const test::Box& a, const test::Box& b)
{
    return (a.min - b.min).length() < 1e-3f && (a.max - b.max).length() < 1e-3f;
}

QString describe(const test::Box& box)
{
    const auto text = [](const QVector3D& v) {
        return QString("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z());
    };
    return text(box.min) + " to " + text(box.max);
}

} // namespace

class SkinningTest : public QObject
{
    Q_OBJECT

private slots:
    void skinnedMeshesArePickedWhereTheyAreDrawn_data()
    {
        QMatrix4x4 armature;
        armature.translate(2, 0, 0);
        armature.rotate(90, 0, 1, 0);
        armature.scale(0.5f);
        QMatrix4x4 mesh;
        mesh.translate(1.5f, 0, 0);
        mesh.scale(0.5f);

        // The FBX files of the same rigs, which carry the mesh's place in its node, show the same.
        QTest::addColumn<QString>("file");
        QTest::addColumn<test::Rig>("rig");
        QTest::addColumn<float>("seconds");
        for (const float seconds : {0.f, 0.5f * test::Rig::clipSeconds}) {
            const char* const when = seconds == 0 ? "start" : "partway";
            QTest::addRow("moved armature, %s", when)
                << "rig.dae" << test::Rig{armature, {}} << seconds;
            QTest::addRow("bind shape, %s", when) << "rig.dae" << test::Rig{{}, mesh} << seconds;
            QTest::addRow("both, Z up, %s", when)
                << "rig.dae" << test::Rig{armature, mesh, "Z_UP"} << seconds;
            QTest::addRow("FBX, both, %s", when)
                << "rig.fbx" << test::Rig{armature, mesh} << seconds;
            // Exported by a 3D suite, with a moved armature and a bind shape, both unlike ours.
            QTest::addRow("a suite's Collada rig, %s", when)
                << test::testModel("Collada/box_nested_animation.dae") << test::Rig{} << seconds;
        }
    }

    void skinnedMeshesArePickedWhereTheyAreDrawn()
    {
        QFETCH(QString, file);
        QFETCH(test::Rig, rig);
        QFETCH(float, seconds);
        test::Stage stage;
        // From above and aside, so that a column that lies along any axis shows its length.
        stage.placeCamera({4, 3, 6}, {1, 0, 0});
        const CustomMaterialPtr white = test::Stage::material(
            {{"diffuseColor", QColor(Qt::black)}, {"emissionColor", QColor(Qt::white)}},
            "DefaultAnimated");
        // A file of somebody else's is where the file's column names it, and is where it lies.
        const bool ours = QFileInfo(file).isRelative();
        const QString path =
            ours ? test::writeFile(stage.folder.filePath(file),
                                   file.endsWith(".dae") ? colladaRig(rig) : fbxRig(rig))
                 : file;
        const SceneNodePtr model =
            MeshNode::loadModel(path, [&](const MeshPtr&, MeshMaterialData&) { return white; });
        QVERIFY(model);
        stage.scene->rootNode->addChild(model, false);
        stage.scene->updateSceneAnimation(seconds);
        const QImage frame = stage.frame();
        QCOMPARE(stage.scene->meshes.size(), 1);
        const MeshNodePtr column = stage.scene->meshes.at(0);
        QVERIFY(column->getMesh()->hasSkeleton());

        // The triangles that a click meets are where the file puts the column.
        const test::Box picked = boundsOf(pickedCorners(*column));
        const test::Box placed = boundsOf(cornersOf(test::Rig::column, rig.placementAt(seconds)));
        if (ours)
            QVERIFY2(isNear(picked, placed),
                     qPrintable(describe(picked) + " for " + describe(placed)));
        const BoundingSphere bounds = column->getWorldBoundingSphere();
        for (const QVector3D& corner : pickedCorners(*column))
            QVERIFY(corner.distanceToPoint(bounds.pos) <= bounds.radius * 1.001f);

        // What is drawn lies within them on the screen.
        QRect onScreen;
        for (const QVector3D& corner : cornersOf(picked))
            onScreen |= QRect(stage.pixelOf(corner), QSize(1, 1));
        onScreen.adjust(-1, -1, 1, 1);
        QPointF sum;
        int lit = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (qGray(frame.pixel(x, y)) < 128)
                    continue;
                QVERIFY2(onScreen.contains(x, y), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
                sum += QPointF(x, y);
                ++lit;
            }
        }
        QVERIFY2(lit > 10, qPrintable(QString::number(lit) + " " + describe(picked)));

        // A click through the middle of what is drawn hits it, and one beside it misses.
        const QMatrix4x4 toWorld =
            (stage.scene->camera->projMatrix * stage.scene->camera->viewMatrix).inverted();
        const auto clickHits = [&](const QPoint& pixel) {
            const QPointF device(2 * (pixel.x() + 0.5) / frame.width() - 1,
                                 1 - 2 * (pixel.y() + 0.5) / frame.height());
            QList<RayHit> hits;
            stage.scene->rayCast(toWorld.map(QVector3D(device.x(), device.y(), -1)),
                                 toWorld.map(QVector3D(device.x(), device.y(), 1)), hits);
            return !hits.isEmpty() && hits.first().hitNode == column;
        };
        const auto isLit = [&](const QPoint& pixel) {
            return frame.rect().contains(pixel) && qGray(frame.pixel(pixel)) >= 128;
        };
        const QPoint middle = (sum / lit).toPoint();
        QVERIFY(isLit(middle));
        QVERIFY(clickHits(middle));
        for (int y = 0; y < frame.height(); y += 3) {
            for (int x = 0; x < frame.width(); x += 3) {
                // The edges of what is drawn may go either way.
                const QPoint pixel(x, y);
                const bool around[] = {isLit(pixel + QPoint(-1, 0)), isLit(pixel + QPoint(1, 0)),
                                       isLit(pixel + QPoint(0, -1)), isLit(pixel + QPoint(0, 1))};
                if (std::all_of(std::begin(around), std::end(around),
                                [&](bool other) { return other == isLit(pixel); }))
                    QVERIFY2(clickHits(pixel) == isLit(pixel),
                             qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
};

TARNWICK_TEST_MAIN(SkinningTest)
#include "skinning_test.moc"
