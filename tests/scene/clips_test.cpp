// A model's own clip, which moves the nodes that place its mesh.

#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/files.h"
#include "support/models.h"
#include "support/stage.h"
#include "support/testmain.h"

#include <QtTest>

using namespace ovra;

Q_DECLARE_METATYPE(test::SlidingBox)

class ClipsTest : public QObject
{
    Q_OBJECT

private slots:
    void aClipPlaysWhereTheFilePutsTheModel_data()
    {
        QTest::addColumn<test::SlidingBox>("model");
        QTest::addColumn<bool>("posed");
        QTest::addColumn<float>("seconds");
        using Parent = test::SlidingBox::Parent;
        for (const char* format : {"dae", "fbx"}) {
            for (const Parent parent : {Parent::None, Parent::Moved, Parent::Scaled,
                                        Parent::Stretched, Parent::Mirrored}) {
                // A second mesh makes a tree, which has always followed the clip. A clip that
                // keys the box where it stands moves nothing, and the box stays one node.
                for (const test::SlidingBox& model :
                     {test::SlidingBox{format, parent}, test::SlidingBox{format, parent, true},
                      test::SlidingBox{format, parent, false, 0}}) {
                    const QByteArray name = model.name().toUtf8();
                    QTest::addRow("%s, as it comes in", name.constData()) << model << false << 0.f;
                    QTest::addRow("%s, start", name.constData()) << model << true << 0.f;
                    QTest::addRow("%s, partway", name.constData())
                        << model << true << 0.375f * test::BoxExtras::slideSeconds;
                }
            }
        }
    }

    void aClipPlaysWhereTheFilePutsTheModel()
    {
        QFETCH(test::SlidingBox, model);
        QFETCH(bool, posed);
        QFETCH(float, seconds);
        test::Stage stage;
        stage.placeCamera({3, 5, 7}, {1, 0, 0});
        const CustomMaterialPtr white = test::Stage::glowing(Qt::white);
        const QString path =
            test::writeFile(stage.folder.filePath("box." + model.format), model.file());
        const SceneNodePtr top =
            MeshNode::loadModel(path, [&](const MeshPtr&, MeshMaterialData&) { return white; });
        QVERIFY(top);
        QVERIFY(top->getAnimation());
        if (model.slide == 0.f)
            QVERIFY(top.dynamicCast<MeshNode>() && top->getChildren().isEmpty());
        stage.scene->rootNode->addChild(top, false);
        if (posed)
            stage.scene->updateSceneAnimation(seconds);
        const QImage frame = stage.frame();

        // Where the triangles are, as drawn and as a click meets them, is where the file puts
        // the box at that time.
        const QList<MeshNodePtr> meshes = stage.scene->meshes;
        QCOMPARE(meshes.size(), model.secondMesh ? 2 : 1);
        std::vector<QVector3D> corners;
        for (const MeshNodePtr& mesh : meshes) {
            const std::vector<QVector3D> own = test::pickedCorners(*mesh);
            corners.insert(corners.end(), own.cbegin(), own.cend());

            // Its bounds hold all of it, so that it isn't culled or shadowed short.
            const BoundingSphere bounds = mesh->getWorldBoundingSphere();
            for (const QVector3D& corner : own)
                QVERIFY(corner.distanceToPoint(bounds.pos) <= bounds.radius * 1.001f);
        }
        const test::Box found = test::boundsOf(corners);
        const test::Box placed =
            test::boundsOf(test::cornersOf(test::SlidingBox::box, model.placementAt(seconds)));
        QVERIFY2(test::isNear(found, placed),
                 qPrintable(test::describe(found) + " for " + test::describe(placed)));

        // Drawn where it is, with its shape, and picked where it is drawn.
        const QString misdrawn = stage.misdrawn(frame, meshes, found);
        QVERIFY2(misdrawn.isEmpty(), qPrintable(misdrawn));
    }
};

TARNWICK_TEST_MAIN(ClipsTest)
#include "clips_test.moc"
