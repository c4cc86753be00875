/*
 * Checks the geometry that the rest builds on: splitting a matrix into position, rotation and
 * scale, choosing Euler angles near a reference, hitting triangles with a segment, and culling
 * spheres. Most tests compare what a result does, such as the rebuilt matrix or the turn that the
 * angles stand for, because several answers can be equally right. The expected numbers follow from
 * the small scenes set up in each test.
 */
#include "core/transform.h"
#include "graphics/trianglemesh.h"
#include "render/frustum.h"
#include "support/compare.h"
#include "support/testmain.h"

using namespace ovra;

class GeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void aSplitMatrixIsRebuilt_data()
    {
        QTest::addColumn<QVector3D>("scale");
        QTest::newRow("unscaled") << QVector3D(1, 1, 1);
        QTest::newRow("uneven") << QVector3D(2, 3, 4);
        // These are above zero, so the rotation is compared too: a split that took such a scale
        // for nothing would lose it.
        QTest::newRow("tiny") << QVector3D(1e-8f, 1e-8f, 1e-8f);
        QTest::newRow("mirrored") << QVector3D(2, -1, 3);
        // Two mirrored axes equal a half turn, here of scale (2, 1, 3) about z, so the split may
        // give other parts than went in.
        QTest::newRow("mirrored twice") << QVector3D(-2, -1, 3);
        QTest::newRow("inside out") << QVector3D(-1, -1, -1);
        QTest::newRow("flat") << QVector3D(2, 0, 3);
        QTest::newRow("flat and mirrored") << QVector3D(0, -2, 3);
        QTest::newRow("a line") << QVector3D(0, 0, 3);
        QTest::newRow("a point") << QVector3D(0, 0, 0);
    }

    void aSplitMatrixIsRebuilt()
    {
        QFETCH(QVector3D, scale);
        // The first entry is spelled out because it gives the list its type, which the braced ones
        // can't.
        for (const QVector3D& angles : {QVector3D(), {0, 60, 0}, {90, 0, 90}, {20, 180, -130}}) {
            const Transform whole{{1, 2, 3}, QQuaternion::fromEulerAngles(angles), scale};
            const Transform parts = Transform::fromMatrix(whole.toMatrix());
            COMPARE_NEAR(parts.toMatrix(), whole.toMatrix());
            // A flat scale leaves an axis without a direction, and the rotation must still have
            // length 1.
            COMPARE_NEAR(parts.rot.length(), 1.0f);
            // With a negative or zero scale several rotations give the same matrix, so the parts
            // are compared just for scales above zero.
            if (std::min({scale.x(), scale.y(), scale.z()}) > 0)
                COMPARE_NEAR(parts.rot, whole.rot);
        }
    }

    void aMirrorStaysOnItsAxis()
    {
        // The same matrix could be read as scale (-2, 1, 3) with a further half turn about z. The
        // mirror has to come back on y.
        const Transform whole{{}, QQuaternion::fromEulerAngles(0, 30, 0), {2, -1, 3}};
        COMPARE_NEAR(Transform::fromMatrix(whole.toMatrix()).scale, whole.scale);
    }

    void theNearestAnglesOfATurnContinueTheReference_data()
    {
        QTest::addColumn<QVector3D>("turn");
        QTest::addColumn<QVector3D>("reference");
        QTest::addColumn<QVector3D>("nearest");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const auto row = [](const char* name, QVector3D turn, QVector3D reference,
                            QVector3D nearest) {
            QTest::newRow(name) << turn << reference << nearest;
        };
        row("past the vertical", {120, 0, 0}, {}, {120, 0, 0});
        // Each turn has a second set of angles: 180 minus the pitch, with yaw and roll half a turn
        // on. (60, 180, 180) is also (120, 0, 0), which is nearer to a pitch of 100.
        row("the other set", {60, 180, 180}, {100, 0, 0}, {120, 0, 0});
        row("the short way round", {0, 0, 200}, {}, {0, 0, -160});
        // A roll of 40 is 210 away from -170, but a whole turn less, -320, is 150 away.
        row("on past a whole turn", {0, 0, 40}, {0, 0, -170}, {0, 0, -320});
        row("two axes", {100, 30, 0}, {}, {100, 30, 0});
        // Straight up or down, yaw and roll turn about the same axis, so many pairs fit. The roll
        // is taken from the reference and the yaw makes up the rest.
        row("straight up keeps the roll", {90, 30, 20}, {0, 30, 20}, {90, 30, 20});
        row("straight down keeps the roll", {-90, 50, -10}, {0, 45, -10}, {-90, 50, -10});
        row("straight down, from nothing", {-90, -71.57f, 0}, {}, {-90, -71.57f, 0});
        // Without a usable reference the plain angles come back.
        row("a reference out of reach", {10, 20, 30}, {1e30f, 0, 0}, {10, 20, 30});
        row("not a number", {10, 20, 30}, {nan, 0, 0}, {10, 20, 30});
    }

    void theNearestAnglesOfATurnContinueTheReference()
    {
        QFETCH(QVector3D, turn);
        QFETCH(QVector3D, reference);
        QFETCH(QVector3D, nearest);
        const QQuaternion rotation = QQuaternion::fromEulerAngles(turn);
        const QVector3D angles = nearestEulerAngles(rotation, reference);
        COMPARE_NEAR(angles, nearest);
        // Whatever set was chosen, it must still be the same turn, with a tolerance of its own.
        COMPARE_NEAR(QQuaternion::fromEulerAngles(angles), rotation, 1e-5f);
    }

    void segmentsHitFrontFaces_data()
    {
        QTest::addColumn<QVector3D>("start");
        QTest::addColumn<QVector3D>("end");
        QTest::addColumn<QVector<float>>("fractions");
        const auto row = [](const char* name, QVector3D start, QVector3D end, QVector<float> t) {
            QTest::newRow(name) << start << end << t;
        };
        // The triangles lie at z 0 and 1 and face up. Going from z 2 to -2 meets z 0 at 0.5 and z
        // 1 at 0.25, and the hits stay in the order in which the triangles were added, not by
        // distance.
        row("through both", {1, 1, 2}, {1, 1, -2}, {0.5f, 0.25f});
        // (2, 2) lies on the slanted edge from (4, 0) to (0, 4), and an edge belongs to its
        // triangle.
        row("along an edge", {2, 2, 2}, {2, 2, -2}, {0.5f, 0.25f});
        row("ending on one", {1, 1, 2}, {1, 1, 1}, {1});
        row("starting on one", {1, 1, 0}, {1, 1, -2}, {0});
        row("from behind", {1, 1, -2}, {1, 1, 2}, {});
        row("too short", {1, 1, 3}, {1, 1, 2}, {});
        row("beside them", {3, 3, 2}, {3, 3, -2}, {});
        row("in their plane", {-1, 1, 0}, {5, 1, 0}, {});
    }

    void segmentsHitFrontFaces()
    {
        QFETCH(QVector3D, start);
        QFETCH(QVector3D, end);
        QFETCH(QVector<float>, fractions);
        TriangleMesh mesh;
        for (const float z : {0, 1})
            mesh.addTriangle({0, 0, z}, {4, 0, z}, {0, 4, z});

        QList<TriangleHit> hits;
        QCOMPARE(mesh.isHitBySegment(start, end, hits), !fractions.isEmpty());
        QCOMPARE(hits.size(), fractions.size());
        for (int i = 0; i < hits.size(); ++i) {
            COMPARE_NEAR(hits[i].t, fractions[i]);
            COMPARE_NEAR(hits[i].hitPoint, start + (end - start) * fractions[i]);
        }
        QVector3D first;
        QCOMPARE(mesh.intersectsSegment(start, end, first), !hits.isEmpty());
        // The single hit is the first of the list, which needn't be the nearest. With no hit, both
        // sides are the zero vector.
        QCOMPARE(first, hits.value(0).hitPoint);
    }

    void theFrustumRejectsOnlyWhatIsWhollyOutside_data()
    {
        QTest::addColumn<QVector3D>("centre");
        QTest::addColumn<bool>("inside");
        QTest::newRow("ahead") << QVector3D(0, 0, 0) << true;
        // The camera is 10 away and sees 90 degrees, so the side plane passes x = 10. A centre at
        // 11 is about 0.71 beyond it, within the radius of 1; one at 12 is about 1.41 beyond.
        QTest::newRow("across the right plane") << QVector3D(11, 0, 0) << true;
        QTest::newRow("right") << QVector3D(12, 0, 0) << false;
        QTest::newRow("left") << QVector3D(-12, 0, 0) << false;
        QTest::newRow("above") << QVector3D(0, 12, 0) << false;
        QTest::newRow("below") << QVector3D(0, -12, 0) << false;
        // The near plane is at z 8 and the far one at z -90, so these centres are 1.5 and 2 beyond
        // them.
        QTest::newRow("too near") << QVector3D(0, 0, 9.5f) << false;
        QTest::newRow("too far") << QVector3D(0, 0, -92) << false;
    }

    void theFrustumRejectsOnlyWhatIsWhollyOutside()
    {
        QFETCH(QVector3D, centre);
        QMatrix4x4 viewProjection;
        viewProjection.perspective(90, 1, 2, 100);
        viewProjection.lookAt({0, 0, 10}, {}, {0, 1, 0});

        Frustum frustum;
        // Before it is built, a frustum rejects nothing.
        QVERIFY(frustum.isSphereInside({centre, 1}));
        // Building again must replace all planes. Those of the identity enclose a cube from -1 to
        // 1 and would reject the sphere at x = 11.
        frustum.build(QMatrix4x4());
        frustum.build(viewProjection);
        QTEST(frustum.isSphereInside({centre, 1}), "inside");
    }
};

TARNWICK_TEST_MAIN(GeometryTest)
#include "geometry_test.moc"
