// A model's own clip in the editor: where the model is drawn, picked and shown as the clip plays.

#include "core/thumbnailgenerator.h"
#include "editor/viewportcontext.h"
#include "io/materialfactory.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/compare.h"
#include "support/editor/editor.h"
#include "support/files.h"
#include "support/models.h"
#include "support/stage.h"
#include "widgets/timeline/animationwidget.h"
#include "widgets/timeline/timelinewidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QDockWidget>
#include <QDoubleSpinBox>

Q_DECLARE_METATYPE(test::SlidingBox)

namespace {

constexpr float partway = 0.375f * test::BoxExtras::slideSeconds;

/// Each file with one mesh, the hardest with a second mesh as the control, and the plainest with
/// a clip that moves nothing.
void addModelRows()
{
    QTest::addColumn<test::SlidingBox>("model");
    using Parent = test::SlidingBox::Parent;
    for (const char* format : {"dae", "fbx"}) {
        for (const Parent parent :
             {Parent::None, Parent::Moved, Parent::Scaled, Parent::Stretched, Parent::Mirrored}) {
            const test::SlidingBox model{format, parent};
            QTest::newRow(qPrintable(model.name())) << model;
        }
        // A second mesh makes a tree, which has always followed the clip. A clip that keys the
        // box where it stands moves nothing.
        for (const test::SlidingBox& model : {test::SlidingBox{format, Parent::Stretched, true},
                                              test::SlidingBox{format, Parent::None, false, 0}})
            QTest::newRow(qPrintable(model.name())) << model;
    }
}

/// The rectangle around all that isn't the thumbnail's background.
QRect modelArea(const QImage& picture)
{
    QRect area;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!test::isNear(picture.pixelColor(x, y), QColor(100, 100, 100)))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class ClipsTest : public QObject
{
    Q_OBJECT

    std::optional<test::Editor> editor;
    int worlds = 0;
    QString worldName;

    /// The meshes of the model from that file, as the world holds them now.
    QList<ovra::MeshNodePtr> meshesOf(const QString& fileName) const
    {
        QList<ovra::MeshNodePtr> meshes;
        for (const ovra::MeshNodePtr& mesh : editor->scene()->meshes) {
            if (QFileInfo(mesh->meshPath).fileName() == fileName)
                meshes.append(mesh);
        }
        return meshes;
    }

    /// What a click selects there in a new frame.
    ovra::SceneNodePtr clickAt(const QVector3D& point) const
    {
        editor->window()->clearSelection();
        editor->drawFrame();
        test::click(editor->view(), editor->toViewport(point));
        return editor->selected();
    }

    /// Clicks the Timeline's ruler at about that time, draws a frame, and returns where the
    /// cursor went.
    float clickRuler(float seconds) const
    {
        editor->find<QDockWidget>("animationDock")->raise();
        auto* ruler = editor->find<TimelineWidget>();
        test::click(ruler, {ruler->timeToPos(seconds), ruler->height() / 2});
        editor->drawFrame();
        return editor->find<AnimationWidget>()->getAnimWidgetData().cursorPos;
    }

private slots:
    void cleanup() { editor.reset(); }
    void cleanupTestCase() { ThumbnailGenerator::getSingleton()->shutdown(); }

    void aModelIsWhereItsClipPutsItWhereverItPlays_data() { addModelRows(); }

    void aModelIsWhereItsClipPutsItWhereverItPlays()
    {
        QFETCH(test::SlidingBox, model);
        editor.emplace(test::Editor::OnDesktop);
        worldName = QString("World %1").arg(++worlds);
        editor->createWorld(worldName);
        const QString fileName = "box." + model.format;
        const QString path =
            test::writeFile(QDir::home().filePath("Outside/" + fileName), model.file());
        const int before = editor->scene()->rootNode->getChildren().size();
        test::dropText(editor->view(), editor->toViewport({}), path);
        QCOMPARE(editor->scene()->rootNode->getChildren().size(), before + 1);
        ovra::SceneNodePtr top = editor->scene()->rootNode->getChildren().last();

        // The file's origin is where the model was dropped.
        QVector3D origin;
        {
            const ViewportContext context;
            origin = top->pos - ovra::MeshNode::loadModel(path, createImportedMaterial)->pos;
        }
        const ovra::Transform dropped = top->getTransform();

        // What is wrong with the model as the last frame showed it at that time: it must be
        // drawn and bounded where the file puts it then and, while the world doesn't play,
        // picked there.
        const auto misplaced = [&](float seconds) -> QString {
            QMatrix4x4 placement;
            placement.translate(origin);
            placement *= model.placementAt(std::fmod(seconds, test::BoxExtras::slideSeconds));
            const test::Box placed =
                test::boundsOf(test::cornersOf(test::SlidingBox::box, placement));

            const QList<ovra::MeshNodePtr> meshes = meshesOf(fileName);
            if (meshes.size() != (model.secondMesh ? 2 : 1))
                return QString("The world holds %1 of its meshes").arg(meshes.size());
            std::vector<QVector3D> corners;
            for (const ovra::MeshNodePtr& mesh : meshes) {
                const std::vector<QVector3D> own = test::pickedCorners(*mesh);
                corners.insert(corners.end(), own.cbegin(), own.cend());
                const ovra::BoundingSphere bounds = mesh->getWorldBoundingSphere();
                for (const QVector3D& corner : own) {
                    if (corner.distanceToPoint(bounds.pos) > bounds.radius * 1.001f)
                        return "Its bounds leave some of it out";
                }
            }
            const test::Box found = test::boundsOf(corners);
            if (!test::isNear(found, placed))
                return "It lies at " + test::describe(found) + " for " + test::describe(placed);

            // Its clip moves its parts, and it stands where it was dropped.
            const ovra::Transform now = top->getTransform();
            if (!test::isNear(now.pos, dropped.pos) || !test::isNear(now.rot, dropped.rot)
                || !test::isNear(now.scale, dropped.scale))
                return "The clip has moved the model itself";
            if (editor->view()->isScenePlaying())
                return {};

            // A click through its middle selects it, or the mesh of a node that holds two, and
            // the Properties show what it selects.
            const ovra::SceneNodePtr clicked = clickAt(placement.map(QVector3D()));
            if (!clicked || !top->contains(clicked.data()) || (!model.secondMesh && clicked != top))
                return "A click through its middle selects "
                       + (clicked ? clicked->getName() : "nothing");
            const QVector3D angles = ovra::eulerAnglesOf(clicked->rot);
            for (int i = 0; i < 3; ++i) {
                const QString axis(QChar('x' + i));
                const auto shows = [&](const QString& box, float value, float tolerance) {
                    return test::isNear(float(editor->find<QDoubleSpinBox>(axis + box)->value()),
                                        value, tolerance);
                };
                if (!shows("pos", clicked->pos[i], 1e-3f) || !shows("rot", angles[i], 0.01f)
                    || !shows("scale", clicked->scale[i], 1e-3f))
                    return "The Properties don't show it";
            }
            return {};
        };
        const auto waitWhilePlaying = [&] {
            QTRY_VERIFY_WITH_TIMEOUT(editor->view()->getAnimationTime() > 0.25f, test::PATIENCE_MS);
            editor->drawFrame();
        };

        float cursor = 0;
        const std::pair<const char*, std::function<float()>> steps[] = {
            // As the timeline's ruler poses the world.
            {"at the clip's start", [&] { return clickRuler(0); }},
            {"partway", [&] { return cursor = clickRuler(partway); }},
            {"while it plays in the editor",
             [&] {
                 editor->window()->enterPlayMode();
                 waitWhilePlaying();
                 return editor->view()->getAnimationTime();
             }},
            // The world goes back to the cursor.
            {"after it played",
             [&] {
                 editor->window()->enterEditMode();
                 editor->drawFrame();
                 return cursor;
             }},
            {"opened again, at 0",
             [&] {
                 editor->saveAndReopen();
                 top = editor->scene()->rootNode->getChildren().last();
                 return 0.f;
             }},
            {"opened again, partway", [&] { return clickRuler(partway); }},
            {"in the Player",
             [&] {
                 editor->saveWorld();
                 editor->openWorld(worldName, true);
                 top = editor->scene()->rootNode->getChildren().last();
                 waitWhilePlaying();
                 return editor->view()->getAnimationTime();
             }},
        };
        for (const auto& [when, step] : steps) {
            const float seconds = step();
            const QString wrong = misplaced(seconds);
            QVERIFY2(wrong.isEmpty(),
                     qPrintable(QString("%1, at %2 s: %3").arg(when).arg(seconds).arg(wrong)));
        }
    }

    void aModelsThumbnailShowsItAsItsFilePutsIt_data() { addModelRows(); }

    void aModelsThumbnailShowsItAsItsFilePutsIt()
    {
        // As the same file without its clip shows it, which holds it as it is at the start.
        QFETCH(test::SlidingBox, model);
        test::SlidingBox still = model;
        still.slide.reset();
        QList<QImage> pictures;
        const auto connection = QObject::connect(
            &ThumbnailGenerator::getSingleton()->renderThread, &RenderThread::thumbnailComplete,
            this, [&](const ThumbnailResult& result) { pictures.append(result.thumbnail); });
        for (const test::SlidingBox& file : {model, still}) {
            const int requested = pictures.size() + 1;
            const QString path = test::writeFile(
                QDir::home().filePath(
                    QString("Thumbnails/%1/box.%2").arg(requested).arg(QString(file.format))),
                file.file());
            ThumbnailGenerator::getSingleton()->requestThumbnail(ThumbnailRequestType::Model, path,
                                                                 path);
            QTRY_COMPARE_WITH_TIMEOUT(pictures.size(), requested, test::PATIENCE_MS);
        }
        QObject::disconnect(connection);

        const QRect area = modelArea(pictures[0]);
        const QRect stillArea = modelArea(pictures[1]);
        QVERIFY(area.width() > 100);
        const auto aspect = [](const QRect& rect) { return double(rect.width()) / rect.height(); };
        QVERIFY2(std::abs(aspect(area) / aspect(stillArea) - 1) < 0.03,
                 qPrintable(QString("%1 x %2 for %3 x %4")
                                .arg(area.width())
                                .arg(area.height())
                                .arg(stillArea.width())
                                .arg(stillArea.height())));
    }
};

TARNWICK_TEST_MAIN(ClipsTest)
#include "clips_test.moc"
