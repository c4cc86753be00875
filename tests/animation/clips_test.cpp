/*
 * Checks how a time becomes a value, a length or a bone matrix, from single keyed curves through
 * property tracks and clips up to skeletons. Each test builds its own objects, so they share
 * nothing but the two helpers below. Keys are given as value first and time second, which is easy
 * to misread in the short calls. The skeleton tests follow one vertex through a bone's final
 * matrix instead of comparing matrices.
 */
#include "animation/animation.h"
#include "animation/skeletalanimation.h"
#include "animation/skeleton.h"
#include "support/compare.h"
#include "support/testmain.h"

using namespace ovra;

namespace {

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/// A position whose first curves each have a key at that time.
std::unique_ptr<PropertyAnim> positionKeyedAt(double time, int keyedCurves = 3)
{
    // Curves past keyedCurves stay empty, and an empty curve has a length of its own: with 2 of 3
    // keyed at 2.5 the clip is 15 long.
    auto position = std::make_unique<Vector3DPropertyAnim>();
    position->setName("position");
    for (int i = 0; i < keyedCurves; ++i)
        position->getKeyFrameByIndex(i)->addKey(1, time);
    return position;
}

QMatrix4x4 translation(float x, float y, float z)
{
    return Transform{{x, y, z}, {}}.toMatrix();
}

} // namespace

class ClipsTest : public QObject
{
    Q_OBJECT

private slots:
    void curvesPlayLinearly_data()
    {
        QTest::addColumn<float>("time");
        QTest::addColumn<float>("value");
        QTest::newRow("before the first key") << -1.0f << 2.0f;
        // The curve runs from 2 at time 0 to 10 at time 2, so 6 is the linear middle, although the
        // first key's right tangent is Constant.
        QTest::newRow("between keys") << 1.0f << 6.0f;
        // Of two keys at one time the later added one counts, and the next stretch starts from it:
        // 20 to 30 gives 25 at time 3.
        QTest::newRow("on two keys of one time") << 2.0f << 20.0f;
        QTest::newRow("behind them") << 3.0f << 25.0f;
        QTest::newRow("after the last key") << 9.0f << 30.0f;
        QTest::newRow("infinite") << infinity << 30.0f;
        QTest::newRow("not a number") << notANumber << 2.0f;
    }

    void curvesPlayLinearly()
    {
        QFETCH(float, time);
        FloatKeyFrame curve;
        // The last key goes in first, so addKey itself has to keep the keys in order of time.
        curve.addKey(30, 4);
        curve.addKey(2, 0)->rightTangentType = TangentType::Constant;
        curve.addKey(10, 2);
        curve.addKey(20, 2);
        QTEST(curve.getValueAt(time), "value");
    }

    void editingKeysKeepsOrderAndLength()
    {
        FloatKeyFrame curve;
        QCOMPARE(curve.getValueAt(1, 42), 42.0f);
        // This pointer is used again after another addKey and a sort, so neither may move the key
        // in memory.
        FloatKey* moved = curve.addKey(1, 1);
        curve.addKey(2, 2);

        // The time is set behind the curve's back, hence the sort. The keys are then 2 at time 2
        // and 1 at time 3, which gives 1.5 at 2.5.
        moved->time = 3;
        curve.sortKeys();
        QCOMPARE(curve.length, 3.0f);
        QCOMPARE(curve.getValueAt(2.5), 1.5f);

        curve.removeKey(moved);
        QCOMPARE(curve.length, 2.0f);
        curve.clearKeys();
        QCOMPARE(curve.length, 15.0f);
    }

    void rotationsTurnAtAnEvenPace()
    {
        QuaternionKeyFrame curve;
        curve.addKey({}, 0);
        curve.addKey(QQuaternion::fromAxisAndAngle(0, 1, 0, 160), 4);
        // A quarter of the time gives a quarter of the angle. Mixing the components and
        // normalising them would give about 34.5 degrees instead of 40.
        COMPARE_NEAR(curve.getValueAt(1), QQuaternion::fromAxisAndAngle(0, 1, 0, 40));
    }

    void colourChannelsAreTruncatedAndClamped()
    {
        ColorPropertyAnim color;
        color.getKeyFrame("R")->addKey(1.5f, 0);
        // 0.999 * 255 is 254.7, which rounding would turn into 255. Alpha has no key and comes out
        // as 0.
        color.getKeyFrame("G")->addKey(0.999f, 0);
        color.getKeyFrame("B")->addKey(-0.5f, 0);
        QCOMPARE(color.getValue(0), QColor(255, 254, 0, 0));
        QVERIFY(!color.getKeyFrame("r"));
        QVERIFY(!color.getKeyFrameByIndex(4));
    }

    void aClipIsAsLongAsItsLongestCurve()
    {
        Animation clip("Walk");
        clip.addPropertyAnim(positionKeyedAt(2.5, 2));
        QCOMPARE(clip.getLength(), 15.0f);
        // A track of the same name replaces the first one, or its empty curve would still make the
        // clip 15 long.
        clip.addPropertyAnim(positionKeyedAt(2.5));
        QCOMPARE(clip.getLength(), 2.5f);

        BoneChannel channel;
        // The channel's other curves are empty, but unlike those of a property track they don't
        // count as 15.
        channel.rotation.addKey({}, 4);
        const auto skeletal = SkeletalAnimationPtr::create();
        skeletal->addBoneChannel("hip", std::move(channel));
        clip.setSkeletalAnimation(skeletal);
        QCOMPARE(clip.getLength(), 4.0f);
    }

    void lookupsGiveNullForTheWrongNameOrClass()
    {
        Animation clip("Walk");
        clip.addPropertyAnim(positionKeyedAt(1));
        QVERIFY(clip.getVector3DPropertyAnim("position"));
        QVERIFY(!clip.getColorPropertyAnim("position"));
        QVERIFY(!clip.getPropertyAnim("scale"));

        clip.removePropertyAnim("position");
        QVERIFY(clip.isEmpty());
        // Qt Test fails the test if this message doesn't come, so the second removal has to log
        // it.
        QTest::ignoreMessage(QtDebugMsg, R"(Animation property  "position"  doesnt exist)");
        clip.removePropertyAnim("position");
    }

    void timeWrapsWhileLooping_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<float>("length");
        QTest::addColumn<float>("time");
        QTest::addColumn<float>("wrapped");
        QTest::newRow("looping") << true << 2.0f << 5.0f << 1.0f;
        // The sign is kept: a negative time isn't moved to the end of the clip.
        QTest::newRow("negative") << true << 2.0f << -0.5f << -0.5f;
        // Its end, where the cursor stays after keying it, shows the end, and the next round
        // starts past it.
        QTest::newRow("at its end") << true << 2.5f << 2.5f << 2.5f;
        QTest::newRow("at its end twice over") << true << 2.5f << 5.0f << 2.5f;
        QTest::newRow("past its end") << true << 2.5f << 2.75f << 0.25f;
        QTest::newRow("at its start") << true << 2.5f << 0.0f << 0.0f;
        QTest::newRow("back by its length") << true << 2.5f << -2.5f << 0.0f;
        QTest::newRow("not looping") << false << 2.0f << 5.0f << 5.0f;
        QTest::newRow("length 0") << true << 0.0f << 5.0f << 0.0f;
        // A plain remainder of infinity would be not a number.
        QTest::newRow("infinite time") << true << 2.0f << infinity << 0.0f;
    }

    void timeWrapsWhileLooping()
    {
        QFETCH(bool, loop);
        QFETCH(float, length);
        QFETCH(float, time);
        Animation clip("Walk");
        clip.setLooping(loop);
        clip.setLength(length);
        QTEST(clip.wrapTime(time), "wrapped");
    }

    void aPoseIsTakenRelativeToTheMesh()
    {
        Skeleton skeleton;
        skeleton.addBone("hip", translation(0, -1, 0));
        const Transform hip{{5, 1, 0}, QQuaternion::fromAxisAndAngle(0, 0, 1, 90)};

        skeleton.applyPose(translation(-5, 0, 0), {{"hip", hip.toMatrix()}});
        // The vertex goes to (0, 1, 0) by the bone's own matrix, to (-1, 0, 0) by the turn, to (4,
        // 1, 0) by the hip's position and to (-1, 1, 0) by the mesh's matrix.
        COMPARE_NEAR(skeleton.boneTransforms[0].map(QVector3D(0, 2, 0)), QVector3D(-1, 1, 0));

        // A bone that the pose doesn't name is reset, so nothing of the pose before lingers.
        skeleton.applyPose(translation(-5, 0, 0), {});
        QVERIFY(skeleton.boneTransforms[0].isIdentity());
    }

    void aSkeletonPlaysAClipThroughItsOwnHierarchy()
    {
        Skeleton skeleton;
        // The child is added before its parent and has index 0, so a parent's matrix can't be
        // assumed to be ready when its child's turn comes.
        const BonePtr hand = skeleton.addBone("hand", translation(0, -1, 0));
        const BonePtr arm = skeleton.addBone("arm", {});
        arm->children.append(hand);
        hand->parent = arm;

        BoneChannel turning, still;
        turning.rotation.addKey({}, 0);
        turning.rotation.addKey(QQuaternion::fromAxisAndAngle(0, 0, 1, 120), 4);
        still.position.addKey({0, 1, 0}, 0);
        const auto clip = SkeletalAnimationPtr::create();
        clip->addBoneChannel("arm", std::move(turning));
        clip->addBoneChannel("hand", std::move(still));

        skeleton.applyAnimation(clip, 3);
        // At time 3 the arm has turned 90 of its 120 degrees. The vertex goes to (0, 1, 0), back
        // to (0, 2, 0) by the hand's key, and to (-2, 0, 0) by the arm.
        COMPARE_NEAR(skeleton.boneTransforms[0].map(QVector3D(0, 2, 0)), QVector3D(-2, 0, 0));
    }
};

TARNWICK_TEST_MAIN(ClipsTest)
#include "clips_test.moc"
