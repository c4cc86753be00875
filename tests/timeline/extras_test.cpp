/*
 * Checks the timeline's helper classes directly, without an editor around them: the nested labels
 * and their column, the transport bar's range, and the list of transform keys. Each test builds
 * its own objects, so no state passes from one to the next.
 */
#include "scenegraph/scenenode.h"
#include "support/compare.h"
#include "support/testmain.h"
#include "widgets/timeline/extras/keyframelabel.h"
#include "widgets/timeline/extras/keyframelabelwidget.h"
#include "widgets/timeline/extras/maintimelinewidget.h"
#include "widgets/timeline/extras/transformkeylist.h"

#include <QLabel>
#include <QPushButton>

class ExtrasTest : public QObject
{
    Q_OBJECT

private slots:
    void collapsingALabelHidesItsDescendants()
    {
        QWidget column;
        KeyFrameLabel top(&column), child(&column), grandchild(&column);
        top.addChild(&child);
        child.addChild(&grandchild);

        top.findChild<QPushButton*>()->click();
        // isHidden() reads the flag set on the label itself; isVisible() would be false
        // throughout, as the column is never shown.
        QVERIFY(child.isHidden() && grandchild.isHidden());
        top.findChild<QPushButton*>()->click();
        QVERIFY(!child.isHidden() && !grandchild.isHidden());
    }

    void labelsAreReplacedAndCleared()
    {
        ovra::Animation::PropertyAnims properties;
        properties["scale"];
        properties["position"];
        KeyFrameLabelWidget column;
        column.buildLabels(properties);
        // Building again has to replace the labels, so 2 are expected below, not 4.
        column.buildLabels(properties);
        QCOMPARE(column.findChildren<KeyFrameLabel*>().size(), 2);
        QCOMPARE(column.getLabels().first()->findChild<QLabel*>()->text(), "position");

        column.setSceneNode(ovra::SceneNode::create());
        QVERIFY(column.findChildren<KeyFrameLabel*>().isEmpty());
    }

    void transportBarKeepsItsMinimumSpan()
    {
        MainTimelineWidget bar;
        // A start of 28 pushes the end to 31, a span of 3; later, with the start at 0, an end of 2
        // is held at 3.
        bar.timeStartChanged(28);
        QCOMPARE(bar.getEndTime(), 31);
        bar.timeStartChanged(0);
        QCOMPARE(bar.getEndTime(), 31);
        bar.timeEndChanged(2);
        QCOMPARE(bar.getEndTime(), 3);
    }

    void transformKeysInterpolateAndHoldTheirEnds()
    {
        TransformKeyList keys;
        QCOMPARE(keys.getPositionAt(1), QVector3D());
        keys.addScaleKey(3, 0);
        keys.addPositionRotationKey(2, 4, 6, 0, 90, 0, 2);
        QCOMPARE(keys.getPositionAt(-1), QVector3D());
        QCOMPARE(keys.getPositionAt(5), QVector3D(2, 4, 6));

        QVector3D position, scale;
        QQuaternion rotation;
        // Halfway between the keys at 0 and 2: scale goes from 3 to 1, hence 2, and yaw from 0 to
        // 90, hence 45.
        keys.getTransformAt(1, position, scale, rotation);
        COMPARE_NEAR(position, QVector3D(1, 2, 3));
        COMPARE_NEAR(scale, QVector3D(2, 2, 2));
        COMPARE_NEAR(rotation, QQuaternion::fromEulerAngles(0, 45, 0));
    }
};

TARNWICK_TEST_MAIN(ExtrasTest)
#include "extras_test.moc"
