/*
 * Drags the handles of the move, scale and rotate gizmos with simulated mouse events in a real
 * editor, then checks the box's transform, the undo stack or the drawn pixels. Bench prepares the
 * scene, selection and camera, and turns points on a gizmo into viewport pixels. A drag is a
 * pull(), any further moveTo() calls and a release(), which share the last mouse position. Since
 * the mouse moves in whole pixels, places are compared with a tolerance, whereas undo and redo
 * have to match exactly.
 */
#include "editor/gizmos/gizmoinstance.h"
#include "editorstate.h"
#include "io/editordata.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/compare.h"
#include "support/editor/editor.h"
#include "support/editor/stage.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QUndoStack>

using ovra::Transform;

Q_DECLARE_METATYPE(Transform)

namespace {

const QVector3D X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const QVector3D Centre(0, 3, 0);
const QColor Red(231, 76, 60), Green(46, 224, 113), Blue(37, 118, 235);

// How far out, per unit of distance from the camera, the rods can be grabbed and the rings lie.
constexpr float RodReach = 0.1f;
constexpr float RingRadius = 0.0972f;

QQuaternion turn(const QVector3D& axis, float degrees)
{
    return QQuaternion::fromAxisAndAngle(axis, degrees);
}

/// The editor, with a selected box that stands at Centre below a parent.
struct Bench : test::Editor
{
    explicit Bench(const Transform& parentTransform = {}, Transform boxTransform = {})
    {
        const auto parent = ovra::SceneNode::create();
        parent->setTransform(parentTransform);
        scene()->rootNode->addChild(parent, false);
        // Overwrites the given position with the parent's inverse applied to Centre, so the box
        // stands there in the world whatever the parent does. Below a parent at (40, 0, -60) it
        // gets (-40, 3, 60).
        boxTransform.pos = parentTransform.toMatrix().inverted().map(Centre);
        box = test::addBox(parent, boxTransform);
        window()->sceneNodeSelected(box);
        lookFrom({6, 9, 8});
    }

    void lookFrom(const QVector3D& eye)
    {
        const auto camera = ovra::CameraNodePtr::create();
        camera->setLocalPos(eye);
        camera->lookAt(Centre);
        view()->setEditorData({camera, 15, false});
        drawFrame();
    }

    QVector3D worldPos() const { return box->getGlobalTransform().column(3).toVector3D(); }
    QVector3D onGizmo(const QVector3D& offset) const
    {
        // The gizmo grows with its distance from the camera, so it keeps its size on screen. From
        // (6, 9, 8) the box is about 11.7 away, which puts a rod's grip about 1.17 from its
        // middle.
        return worldPos() + offset * (view()->editorCamera->pos - worldPos()).length();
    }

    /// Grabs the rod that points along `direction`, and pulls it that far without letting go.
    void pull(const QVector3D& direction, float distance)
    {
        // `direction` must have length 1, as it scales both the grip and the path.
        const QVector3D grip = onGizmo(direction * RodReach);
        QTest::mousePress(view(), Qt::LeftButton, {}, toViewport(grip));
        moveTo(toViewport(grip + direction * distance));
    }

    void moveTo(const QPoint& pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        mouse = pos;
        test::moveMouse(view(), pos, buttons);
        drawFrame();
    }

    void release() { QTest::mouseRelease(view(), Qt::LeftButton, {}, mouse); }

    /// The drag since `before` is one command, which undoes and redoes exactly.
    void verifyUndoRedo(const Transform& before)
    {
        const Transform after = box->getTransform();
        QCOMPARE(selected(), box);
        // Needs a stack that was cleared before the drag. The redo at the end leaves the box as
        // the drag left it, so the next round of a loop starts from there.
        QCOMPARE(undoStack()->count(), 1);
        undoStack()->undo();
        QVERIFY(box->getTransform() == before);
        undoStack()->redo();
        QVERIFY(box->getTransform() == after);
    }

    ovra::SceneNodePtr box;
    QPoint mouse;
};

void addParentRows()
{
    QTest::addColumn<Transform>("parent");
    QTest::newRow("plain") << Transform();
    QTest::newRow("moved, turned and scaled")
        << Transform{{7, -2, 30}, QQuaternion::fromEulerAngles(10, 70, 20), {2, 2, 2}};
    QTest::newRow("mirrored") << Transform{{1, 0, 0}, turn(Y, 20), {-0.5f, 0.5f, 0.5f}};
}

} // namespace

class GizmosTest : public QObject
{
    Q_OBJECT

private slots:
    void arrowsMoveAlongTheWorldAxes_data() { addParentRows(); }
    void arrowsMoveAlongTheWorldAxes()
    {
        QFETCH(Transform, parent);
        // The box has its own turn and a mirrored scale, so arrows that followed its axes instead
        // of the world's would miss the target. Under the parent of scale 2, a pull of 1.5 changes
        // the local position by 0.75.
        Bench bench(parent, {{}, turn(Z, 30), {1, -1, 0.5f}});
        for (const QVector3D& axis : {X, Y, Z}) {
            bench.undoStack()->clear();
            const Transform before = bench.box->getTransform();
            const QVector3D from = bench.worldPos();
            bench.pull(axis, 1.5f);
            bench.release();
            COMPARE_NEAR(bench.worldPos(), from + axis * 1.5f, 0.08f);
            QCOMPARE(bench.box->rot, before.rot);
            QCOMPARE(bench.box->scale, before.scale);
            bench.verifyUndoRedo(before);
        }
    }

    void rodsStretchAlongThemselves_data() { addParentRows(); }
    void rodsStretchAlongThemselves()
    {
        QFETCH(Transform, parent);
        Bench bench(parent);
        QTest::keyClick(bench.view(), Qt::Key_S);
        for (int axis = 0; axis < 3; ++axis) {
            bench.undoStack()->clear();
            const Transform before = bench.box->getTransform();
            QMatrix4x4 expected = bench.box->getGlobalTransform();
            const QVector3D direction = expected.column(axis).toVector3D().normalized();
            // A column of the matrix is one edge of the box's frame in the world. Pulling by 1
            // makes it 1 longer: under the parent of scale 2 it grows from 2 to 3, so the box's
            // own scale goes from 1 to 1.5.
            expected.setColumn(axis, expected.column(axis) + QVector4D(direction));

            bench.pull(direction, 1);
            bench.release();
            COMPARE_NEAR(bench.box->getGlobalTransform(), expected, 0.1f);
            bench.verifyUndoRedo(before);
        }
    }

    void ringsTurnAboutTheirAxes_data() { addParentRows(); }
    void ringsTurnAboutTheirAxes()
    {
        QFETCH(Transform, parent);
        const Transform start{{}, QQuaternion::fromEulerAngles(5, 25, -10), {1, 1, 1}};
        Bench bench(parent, start);
        bench->rotateGizmo();

        for (const bool local : {false, true}) {
            local ? bench->useLocalTransform() : bench->useGlobalTransform();
            for (int index = 0; index < 3; ++index) {
                bench.undoStack()->clear();
                // Takes back the turn of the previous ring, so that this one starts from the same
                // rotation.
                bench.box->rot = start.rot;
                const Transform before = bench.box->getTransform();
                const QMatrix4x4 world = bench.box->getGlobalTransform();
                const QMatrix4x4 frame = local ? world : QMatrix4x4();
                const auto axisOf = [&](int i) {
                    return frame.column((index + i) % 3).toVector3D().normalized();
                };
                const QVector3D axis = axisOf(0);
                // Halfway between the other two axes, and so away from the points where the other
                // rings cross this one.
                const QVector3D spoke = (axisOf(1) + axisOf(2)).normalized();
                // Ten units away, on the side of the spoke, with the ring seen at a slant. Its
                // radius there is 0.972.
                bench.lookFrom(Centre + axis * 8 + spoke * 6);

                const auto onRing = [&](float degrees) {
                    return bench.toViewport(
                        bench.onGizmo(turn(axis, degrees) * spoke * RingRadius));
                };
                test::drag(bench.view(), onRing(0), onRing(40));

                // A turn about an axis through Centre rather than the origin: the translation
                // brings Centre back to its place. For 40 degrees about z, Centre turns to (-1.93,
                // 2.30, 0) and the translation is (1.93, 0.70, 0). It multiplies from the left
                // because it happens in world space.
                const QMatrix4x4 expected =
                    Transform{Centre - turn(axis, 40) * Centre, turn(axis, 40)}.toMatrix() * world;
                COMPARE_NEAR(bench.box->getGlobalTransform(), expected, 0.06f);
                bench.verifyUndoRedo(before);
            }
        }
    }

    void handlesWorkWhenTheirPlaneIsSeenEdgeOn()
    {
        Bench bench;
        bench.lookFrom(Centre + Z * 10);
        bench->rotateGizmo();
        // From here the x ring is an upright line through the middle. The point lies 0.4 above the
        // middle, on that line but off the y ring, which shows as a level line.
        const QPoint nearSide = bench.toViewport(bench.onGizmo(Y * 0.04f));
        test::drag(bench.view(), nearSide, nearSide + QPoint(0, 40));
        const QVector3D angles = bench.box->rot.toEulerAngles();
        QVERIFY(angles.x() > 10 && angles.x() < 90);
        COMPARE_NEAR(angles, X * angles.x());

        bench->translateGizmo();
        bench.pull(X, 2);
        bench.release();
        COMPARE_NEAR(bench.worldPos(), Centre + X * 2, 0.05f);
    }

    void aDragThatChangesNothingKeepsTheNodeAndTheRedoHistory()
    {
        Bench bench({}, {{}, QQuaternion::fromEulerAngles(12, 34, 56), {-1.5f, 0.7f, -0.3f}});
        const Transform before = bench.box->getTransform();
        bench.pull(X, 1);
        bench.release();
        bench.undoStack()->undo();

        test::click(bench.view(), bench.toViewport(Centre - X * 0.2f));
        QCOMPARE(bench.selected(), bench.box);
        // Worked out before the pull, as onGizmo() starts from the box's current place.
        const QPoint grip = bench.toViewport(bench.onGizmo(Y * RodReach));
        bench.pull(Y, 1);
        QVERIFY(bench.box->getTransform() != before);
        // Back to the pixel of the press, so the drag adds up to nothing. The next move has the
        // right button down as well and must not shift the box.
        bench.moveTo(grip);
        bench.moveTo(grip + QPoint(0, 50), Qt::LeftButton | Qt::RightButton);
        bench.release();

        QVERIFY(bench.box->getTransform() == before);
        // Pushing a command would have discarded the undone one, so this shows that nothing was
        // pushed.
        QVERIFY(bench.undoStack()->canRedo());
    }

    void aDragSurvivesWhatHappensInItsMiddle()
    {
        Bench bench;
        const auto dragOn = [&] {
            bench.moveTo(bench.mouse + QPoint(30, 0));
            bench.release();
        };

        // A deleted node comes back as it was before the drag.
        bench.pull(X, 1);
        bench->deleteNode();
        dragOn();
        QCOMPARE(bench.undoStack()->count(), 1);
        bench->undo();
        QCOMPARE(bench.worldPos(), Centre);

        // The drag before is undone, and stays so.
        bench.pull(Y, 1);
        bench.release();
        bench.pull(X, 1);
        bench->undo();
        dragOn();
        // x is left open here and checked after the second undo.
        QCOMPARE(bench.worldPos().y(), Centre.y());
        bench->undo();
        QCOMPARE(bench.worldPos(), Centre);

        // Another gizmo ends it.
        bench.pull(X, 1);
        QTest::keyClick(bench.view(), Qt::Key_R);
        dragOn();
        // Unlike the deletion, the switch keeps what was pulled so far, as one command.
        COMPARE_NEAR(bench.worldPos(), Centre + X, 0.08f);
        QCOMPARE(bench.box->rot, QQuaternion());
        QCOMPARE(bench.undoStack()->count(), 1);

        // The adding of the node is undone.
        bench->translateGizmo();
        bench->addCube();
        bench.box = bench.selected();
        bench.pull(Y, 1);
        QVERIFY(bench.view()->getCurrentGizmo()->isDragging());
        bench->undo();
        dragOn();
        QVERIFY(bench.undoStack()->canRedo());

        // The world closes.
        bench->redo();
        bench.pull(Y, 1);
        QVERIFY(bench.view()->getCurrentGizmo()->isDragging());
        bench->clearSceneView();
        EditorState::clearUndoStack();
        dragOn();
        QCOMPARE(bench.undoStack()->count(), 0);
    }

    void aGizmoThatIsNotShownCannotBeDragged()
    {
        Bench bench;
        bench->clearSelection();
        bench.pull(X, 1);
        bench.release();

        bench->sceneNodeSelected(bench.box);
        bench->enterPlayMode();
        QVERIFY(test::areaOf(bench.drawFrame(), Red).isNull());
        bench.pull(X, 1);
        bench.release();
        QCOMPARE(bench.worldPos(), Centre);
        QCOMPARE(bench.undoStack()->count(), 0);
    }

    void gizmosSpanAFifthOfTheViewAtAnyDistance()
    {
        Bench bench({{40, 0, -60}, {}, {1, 1, 1}});
        // Makes the box itself tiny, to show that the gizmo's size doesn't follow it.
        bench.box->scale *= 0.01f;
        for (const float distance : {3.f, 90.f}) {
            bench.lookFrom(Centre + Z * distance);
            // Seen along z, the y rod stands upright and the z ring faces the camera.
            for (const auto& [key, color] :
                 {std::pair(Qt::Key_T, Green), {Qt::Key_S, Green}, {Qt::Key_R, Blue}}) {
                QTest::keyClick(bench.view(), key);
                const QImage frame = bench.drawFrame();
                const QRect area = test::areaOf(frame, color, 70);
                COMPARE_NEAR(float(area.height()) / frame.height(), 0.2f, 0.06f);
            }
        }
    }

    void switchingGizmosKeepsTheOrientationAndSkipsAMissingModel()
    {
        Bench bench;
        bench->useLocalTransform();
        bench->scaleGizmo();
        GizmoInstance* gizmo = bench.view()->getCurrentGizmo();
        QCOMPARE(gizmo->getTransformOrientation(), "Local");

        // The first child carries the x rod. The cast is unchecked, so it has to be a mesh node.
        gizmo->getRootNode()->getChildren()[0].staticCast<ovra::MeshNode>()->setMesh({});
        const QImage frame = bench.drawFrame();
        QVERIFY(test::areaOf(frame, Red).isNull());
        QVERIFY(!test::areaOf(frame, Green).isNull());
        bench.pull(X, 1);
        QVERIFY(!gizmo->isDragging());
        bench.release();
    }
};

TARNWICK_TEST_MAIN(GizmosTest)
#include "gizmos_test.moc"
