// A mesh that more than one object of a model shows, as a linked duplicate does.

#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/files.h"
#include "support/models.h"
#include "support/stage.h"
#include "support/testmain.h"

#include <QtTest>

using namespace ovra;

// Lets a table column carry the model in a QVariant, as addColumn and QFETCH need.
Q_DECLARE_METATYPE(test::LinkedBoxes)

class SharedMeshesTest : public QObject
{
    Q_OBJECT

private slots:
    // A model without a clip gets one row, as loaded. A model with a clip gets two more, posed at
    // the start and partway.
    void everyObjectShowsTheMesh_data()
    {
        QTest::addColumn<test::LinkedBoxes>("model");
        QTest::addColumn<bool>("posed");
        QTest::addColumn<float>("seconds");
        using Copy = test::LinkedBoxes::Copy;
        using Clip = test::LinkedBoxes::Clip;
        const float partway = 0.375f * test::BoxExtras::slideSeconds;
        for (const char* format : {"dae", "fbx"}) {
            // Comparing with a QByteArray compares the characters, where two plain pointers would
            // compare addresses.
            const bool collada = format == QByteArray("dae");
            // An object alone stays one node, as it always has.
            QList<test::LinkedBoxes> models{
                {format, Copy::None}, {format, Copy::Beside}, {format, Copy::Stretched}};
            // Only Collada can state these.
            if (collada)
                models << test::LinkedBoxes{format, Copy::Skewed}
                       << test::LinkedBoxes{format, Copy::Twice};
            for (const Clip clip : {Clip::First, Clip::Copy})
                models << test::LinkedBoxes{format, Copy::Beside, clip};
            models << test::LinkedBoxes{format, Copy::Stretched, Clip::Copy};

            for (const test::LinkedBoxes& model : models) {
                // The bytes are kept in a variable because the row names below read them through a
                // bare pointer.
                const QByteArray name = model.name().toUtf8();
                QTest::addRow("%s, as it comes in", name.constData()) << model << false << 0.f;
                if (model.clip == Clip::None)
                    continue;
                QTest::addRow("%s, start", name.constData()) << model << true << 0.f;
                QTest::addRow("%s, partway", name.constData()) << model << true << partway;
            }
        }
    }

    // Writes the model to a file, loads it and compares the nodes with the placements the model
    // states, by count, by picked triangles, by bounds and by what is drawn.
    void everyObjectShowsTheMesh()
    {
        QFETCH(test::LinkedBoxes, model);
        QFETCH(bool, posed);
        QFETCH(float, seconds);
        test::Stage stage;
        stage.placeCamera({1.5f, 5, 9}, {1.5f, 0, 0});
        const CustomMaterialPtr white = test::Stage::glowing(Qt::white);
        const QString path =
            test::writeFile(stage.folder.filePath("boxes." + model.format), model.file());
        const SceneNodePtr top =
            MeshNode::loadModel(path, [&](const MeshPtr&, MeshMaterialData&) { return white; });
        QVERIFY(top);
        const QVector<QMatrix4x4> placements = model.placementsAt(seconds);
        // A single object without a clip must come back as the mesh node itself, with no group
        // around it.
        if (placements.size() == 1 && model.clip == test::LinkedBoxes::Clip::None)
            QVERIFY(top.dynamicCast<MeshNode>() && top->getChildren().isEmpty());
        // The clip belongs to the top node, and a file without one must not leave an empty clip
        // there.
        QCOMPARE(bool(top->getAnimation()), model.clip != test::LinkedBoxes::Clip::None);
        stage.scene->rootNode->addChild(top, false);
        // Rows that aren't posed check the transforms just as the loader left them, against the
        // placements at time 0.
        if (posed)
            stage.scene->updateSceneAnimation(seconds);
        const QImage frame = stage.frame();

        // Each showing is a node of its own, with its triangles, as a click meets them, where
        // the file puts it at that time, and bounds that hold them.
        const QList<MeshNodePtr> meshes = stage.scene->meshes;
        QCOMPARE(meshes.size(), placements.size());
        QList<test::Box> found;
        std::vector<QVector3D> corners;
        for (const MeshNodePtr& mesh : meshes) {
            const std::vector<QVector3D> own = test::pickedCorners(*mesh);
            found << test::boundsOf(own);
            corners.insert(corners.end(), own.cbegin(), own.cend());
            const BoundingSphere bounds = mesh->getWorldBoundingSphere();
            // The factor leaves a tenth of a percent for rounding.
            for (const QVector3D& corner : own)
                QVERIFY(corner.distanceToPoint(bounds.pos) <= bounds.radius * 1.001f);
        }
        // Nodes may come in any order, so each placement looks for its own box. A box is struck
        // off once matched, so two nodes in one place can't stand in for two different placements.
        // As the counts are equal, none is left over at the end.
        QList<test::Box> unmatched = found;
        QVector<QVector3D> middles;
        for (const QMatrix4x4& placement : placements) {
            const test::Box placed =
                test::boundsOf(test::cornersOf(test::LinkedBoxes::box, placement));
            const auto match =
                std::find_if(unmatched.begin(), unmatched.end(),
                             [&](const test::Box& box) { return test::isNear(box, placed); });
            QVERIFY2(match != unmatched.end(),
                     qPrintable("Nothing is at " + test::describe(placed) + "; found "
                                + test::describe(found.first())
                                + (found.size() > 1 ? " and more" : "")));
            // Erasing needs a real match, which holds because a failed QVERIFY2 has already
            // returned from the test.
            unmatched.erase(match);
            // The placement's origin in the world, which is where the drawn object is looked for.
            middles << placement.map(QVector3D());
        }

        // Drawn where they are, with their shapes, and each picked where it is drawn.
        const QString misdrawn = stage.misdrawn(frame, meshes, test::boundsOf(corners), middles);
        QVERIFY2(misdrawn.isEmpty(), qPrintable(misdrawn));
    }
};

TARNWICK_TEST_MAIN(SharedMeshesTest)
#include "sharedmeshes_test.moc"
