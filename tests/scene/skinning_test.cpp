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
            // A linked duplicate of the skin is a node of its own, which the bones pose too.
            QTest::addRow("linked copy, %s", when)
                << "rig.dae" << test::Rig{armature, mesh, "Y_UP", true} << seconds;
            QTest::addRow("FBX, linked copy, %s", when)
                << "rig.fbx" << test::Rig{armature, mesh, "Y_UP", true} << seconds;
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
        const QList<MeshNodePtr> columns = stage.scene->meshes;
        QCOMPARE(columns.size(), rig.linkedCopy ? 2 : 1);
        const test::Box placed =
            test::boundsOf(test::cornersOf(test::Rig::column, rig.placementAt(seconds)));
        for (const MeshNodePtr& column : columns) {
            QVERIFY(column->getMesh()->hasSkeleton());

            // The triangles that a click meets are where the file puts the column.
            const test::Box picked = test::boundsOf(test::pickedCorners(*column));
            if (ours)
                QVERIFY2(test::isNear(picked, placed),
                         qPrintable(test::describe(picked) + " for " + test::describe(placed)));
            const BoundingSphere bounds = column->getWorldBoundingSphere();
            for (const QVector3D& corner : test::pickedCorners(*column))
                QVERIFY(corner.distanceToPoint(bounds.pos) <= bounds.radius * 1.001f);

            // What is drawn lies within them, and a click meets it where it is drawn.
            const QString misdrawn = stage.misdrawn(frame, columns, picked);
            QVERIFY2(misdrawn.isEmpty(), qPrintable(misdrawn + " for " + test::describe(picked)));
        }
    }
};

TARNWICK_TEST_MAIN(SkinningTest)
#include "skinning_test.moc"
