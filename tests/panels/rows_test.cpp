// The rows on their own, without a window or a world.

#include "core/assetmanager.h"
#include "panels/rowdriver.h"
#include "scenegraph/scenenode.h"
#include "support/compare.h"
#include "support/editor/editor.h"
#include "support/files.h"
#include "widgets/assets/assetpickerwidget.h"
#include "widgets/panels/extras/spareblades.h"
#include "widgets/panels/transformeditor.h"
#include "widgets/values/filepickerwidget.h"
#include "widgets/values/propertywidget.h"
#include "widgets/values/texturepickerwidget.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>

using namespace ovra;
using namespace test;

namespace {

/// Notes each call with the value that the property held at that moment.
struct Recorder : PropertyListener
{
    void onPropertyChanged(Property* property) override { note("changed", property); }
    void onPropertyChangeStart(Property* property) override { note("start", property); }
    void onPropertyChangeEnd(Property* property) override { note("end", property); }
    void note(const QString& call, const Property* property)
    {
        // The value is read during the call, so a list such as "start 2", "changed 10" also shows
        // whether a notice came before or after the property was written.
        calls.append(call + ' ' + property->getValue().toString());
    }

    QStringList calls;
};

PropertyPtr makeFloat(float value, float min, float max)
{
    const auto property = makeProperty<FloatProperty>("Float", "float", value);
    property->minValue = min;
    property->maxValue = max;
    return property;
}

QStringList entriesOf(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

} // namespace

// The panel is rebuilt by show() and dropped by cleanup() after each test, while the recorder it
// points to is still alive. The asset paths are registered once for all tests and point into the
// temporary folder.
class RowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PropertyWidget> panel;
    Recorder recorder;
    QTemporaryDir folder;

    void show(const PropertyList& properties)
    {
        panel = std::make_unique<PropertyWidget>();
        recorder.calls.clear();
        panel->setListener(&recorder);
        // The listener is set before the properties, so a row that wrote to its property while it
        // was being built would show up in the recorded calls.
        panel->setProperties(properties);
        // A fixed width keeps the step from pixels to slider values the same for each drag.
        panel->setFixedWidth(396);
        panel->show();
    }

private slots:
    void initTestCase()
    {
        // The two pictures differ in case as well as in name, which the search test relies on. The
        // model can be an empty file, since these tests only use its path.
        AssetManager::addPath(writeImage(folder.filePath("red.png"), Qt::red));
        AssetManager::addPath(writeImage(folder.filePath("Reed.png"), Qt::green));
        AssetManager::addPath(writeFile(folder.filePath("crate.obj"), ""));
    }

    void cleanup() { panel.reset(); }
    void cleanupTestCase() { AssetManager::clear(); }

    void sliderShowsAnyValue_data()
    {
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("position");
        // Slider positions run from 0 to 1000 over the range: 0.3333 of it is 333.3, which is cut
        // to 333.
        QTest::newRow("truncates") << 0.f << 1.f << 0.3333f << 333;
        QTest::newRow("zero in the middle") << -1.f << 1.f << 0.f << 500;
        // Converting such a value to an integer before limiting it would overflow, so the limit
        // has to come first.
        QTest::newRow("far above") << 0.f << 1.f << 1e30f << 1000;
        QTest::newRow("below") << 2.f << 5.f << 1.f << 0;
        // With min equal to max there is no length to divide by; the position is then 0.
        QTest::newRow("empty range") << 3.f << 3.f << 4.f << 0;
    }

    void sliderShowsAnyValue()
    {
        QFETCH(float, min);
        QFETCH(float, max);
        QFETCH(float, value);
        HFloatSliderWidget slider;
        slider.setRange(min, max);
        slider.setValue(value);
        QTEST(find<QSlider>(&slider)->value(), "position");
        // Only the handle is limited and rounded. The value itself comes back unchanged, even 1e30
        // in a range of 0 to 1.
        QCOMPARE(slider.getValue(), value);
    }

    void dragStartsWithTheValueBeforeTheJump()
    {
        show({makeFloat(2, 0, 10)});
        // The handle stands at 2 of 10, so pressing at 0.7 makes it jump. The start notice must
        // come before that jump, with the 2 that the property still holds.
        dragSlider(row(panel.get(), "Float"), 0.7, 1);
        QCOMPARE(recorder.calls.first(), "start 2");
        QCOMPARE(recorder.calls.mid(recorder.calls.size() - 2),
                 QStringList({"changed 10", "end 10"}));

        recorder.calls.clear();
        typeNumber(row(panel.get(), "Float"), "4");
        // filter() keeps the entries that contain the text, so equal lists mean that typing sends
        // no start or end notice. The handle then follows: 4 of 10 is position 400.
        QCOMPARE(recorder.calls.filter("changed 4"), recorder.calls);
        QCOMPARE(find<QSlider>(panel.get())->value(), 400);
    }

    void scrollingPastARowLeavesItAlone()
    {
        show({makeFloat(2, 0, 10)});
        // The casts give both entries of the braced list one type, without which it can't be
        // deduced.
        for (QWidget* control : {static_cast<QWidget*>(find<QSlider>(panel.get())),
                                 static_cast<QWidget*>(find<QDoubleSpinBox>(panel.get()))}) {
            control->clearFocus();
            // An angle of 120 is one notch of a usual mouse wheel. Sliders and spin boxes take it
            // even without focus by default, so the rows have to turn it down themselves.
            QWheelEvent wheel({5, 5}, {}, {}, {0, 120}, {}, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(control, &wheel);
        }
        QCOMPARE(recorder.calls, QStringList());
    }

    void eachKindOfRowWritesItsProperty()
    {
        show({makeProperty<BoolProperty>("Bool", "bool", true),
              makeProperty<Vec3Property>("Vector", "vector", {}),
              makeProperty<IntProperty>("Int", "int", 5),
              makeProperty<ColorProperty>("Color", "color", Qt::blue),
              makeProperty<TextureProperty>("Texture", "texture", {}),
              makeProperty<FileProperty>("File", "file", {})});
        // Six properties give five labels: the vector gets no row.
        QCOMPARE(rowLabels(panel.get()), QStringList({"Bool", "Int", "Color", "Texture", "File"}));
        QCOMPARE(shownNumber(row(panel.get(), "Int")), 5);
        // The colour dialog is not made along with the row, only when it is needed.
        QVERIFY(!panel->findChild<QColorDialog*>());

        // The rows are by now the only owners of the properties.
        panel->setProperties({});
        // The empty list has to leave the rows standing, or each row() below would end the run
        // with a fatal error.
        Answers answers;
        toggle(row(panel.get(), "Bool"));
        pickColor(answers, row(panel.get(), "Color"), Qt::red);
        pickAsset(row(panel.get(), "Texture"), "red.png");
        QCOMPARE(find<QLabel>(panel.get(), "dimensions")->text(), "8 * 4");
        // What isn't a picture is refused, and the row stays as it was.
        answers.expectMessage();
        dropText(row(panel.get(), "Texture"), {5, 5}, "/gone.png");
        QCOMPARE(find<QLabel>(panel.get(), "dimensions")->text(), "8 * 4");
        QVERIFY(answers.messages.last().contains("\"gone.png\""));
        clearTexture(row(panel.get(), "Texture"));
        pickAsset(row(panel.get(), "File"), "crate.obj");
        dropText(row(panel.get(), "File"), {5, 5}, "/no-model.png");
        // Five entries for seven actions: the two refused drops leave no trace, and clearing the
        // texture writes an empty value. None of these edits sends a start or end notice.
        QCOMPARE(recorder.calls, QStringList({"changed false", "changed #ff0000",
                                              "changed " + folder.filePath("red.png"), "changed ",
                                              "changed " + folder.filePath("crate.obj")}));

        dragSlider(row(panel.get(), "Int"), 0.5, 1);
        // The property was given no range here, so 16 is what the far end of the row's slider
        // stands for by default.
        QCOMPARE(recorder.calls.last(), "end 16");
    }

    void aFileManagerIsNeverToldToGiveUpItsFile()
    {
        TexturePickerWidget picker;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder.filePath("red.png"))});
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        // Shift asks for a move, and a file manager that sees its move accepted may delete the
        // file it offered. The picker therefore has to answer with a copy, although a move was
        // proposed.
        QDragEnterEvent enter({5, 5}, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        QDropEvent drop({5, 5}, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(drop.proposedAction(), Qt::MoveAction);

        QApplication::sendEvent(&picker, &enter);
        QApplication::sendEvent(&picker, &drop);
        QCOMPARE(picker.getTexturePath(), folder.filePath("red.png"));
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    }

    void pickerListsSearchesAndCloses()
    {
        // The picker has no parent and deletes itself after a choice; the QPointer turns null when
        // that happens.
        const QPointer<AssetPickerWidget> picker = new AssetPickerWidget(AssetType::Image);
        const auto* list = find<QListWidget>(picker);
        const QStringList images = {"red.png", "Reed.png"};
        QCOMPARE(entriesOf(list), images);

        QTest::keyClicks(find<QLineEdit>(picker), "Re");
        // The search respects case: "Re" is in "Reed.png" but not in "red.png".
        QCOMPARE(entriesOf(list), QStringList("Reed.png"));
        click(find<QPushButton>(picker, "scanBtn"));
        QCOMPARE(entriesOf(list), images);
        click(find<QPushButton>(picker, "viewButton"));
        QCOMPARE(list->viewMode(), QListView::IconMode);

        clickEntry(picker, "red.png", true);
        // The deletion may come from the event loop, so the check is repeated until the pointer is
        // null or the time is up.
        QTRY_VERIFY(!picker);
    }

    void transformEditorChangesOnlyWhatIsEdited()
    {
        const SceneNodePtr node = SceneNode::create();
        node->setTransform({{2000, 4, 5}, QQuaternion::fromEulerAngles(10, 0, 20), {2, 3, 5000}});
        TransformEditor editor;
        editor.setSceneNode(node);
        editor.show();
        const auto type = [&](const char* box, const char* text) {
            typeNumber(find<QDoubleSpinBox>(&editor, box), text);
        };

        // The box stops at 1024 while the node is at 2000. Editing y must not write that 1024
        // back, which the next position check proves.
        QCOMPARE(find<QDoubleSpinBox>(&editor, "xpos")->value(), 1024);
        type("ypos", "7");
        type("xscale", "4");
        QCOMPARE(node->pos, QVector3D(2000, 7, 5));

        // Past the vertical, the node's own angles are no longer those of the boxes.
        type("xrot", "120");
        // Read back from the node, a pitch of 120 would come out as 60, with yaw and roll each
        // turned by 180. A yaw of 30 put among those angles would give another turn, so the editor
        // has to go on from what its boxes hold.
        type("yrot", "30");
        COMPARE_NEAR(node->rot, QQuaternion::fromEulerAngles(120, 30, 20));
        // A turn from elsewhere is kept.
        node->setLocalRot(QQuaternion::fromEulerAngles(0, 45, 0));
        // The boxes last held 120, 30 and 20. They have to give way to the node's 0, 45 and 0, or
        // this edit would bring the old turn back.
        type("zrot", "5");
        COMPARE_NEAR(node->rot, QQuaternion::fromEulerAngles(0, 45, 5));

        click(find<QPushButton>(&editor, "resetBtn"));
        QCOMPARE(node->pos, QVector3D());
        QVERIFY(node->rot.isIdentity());
        // The reset leaves the scale alone: 4 is the edit from above, and 3 and 5000 are as they
        // were set.
        QCOMPARE(node->scale, QVector3D(4, 3, 5000));
        QCOMPARE(find<QDoubleSpinBox>(&editor, "xrot")->value(), 0);
    }

    void transformEditorShowsTheNodesOwnTurn_data()
    {
        QTest::addColumn<QVector3D>("angles");
        // Models whose file has Z up come in turned straight down, or next to it.
        QTest::newRow("straight down") << QVector3D(-90, 0, 0);
        // At a pitch of -90, yaw and roll turn about the same axis, so many pairs of angles
        // describe one turn. That is why the test compares turns and not angles.
        QTest::newRow("straight down, turned") << QVector3D(-90, -71.57f, 0);
        QTest::newRow("next to straight down") << QVector3D(-89.999f, 30, 10);
        QTest::newRow("next to straight up") << QVector3D(89.99f, -120, 45);
        QTest::newRow("level") << QVector3D(10, 20, 30);
    }

    void transformEditorShowsTheNodesOwnTurn()
    {
        QFETCH(QVector3D, angles);
        const SceneNodePtr node = SceneNode::create();
        node->setLocalRot(QQuaternion::fromEulerAngles(angles));
        const QQuaternion turn = node->rot;
        TransformEditor editor;
        editor.setSceneNode(node);
        editor.show();
        const auto shown = [&] {
            return QVector3D(find<QDoubleSpinBox>(&editor, "xrot")->value(),
                             find<QDoubleSpinBox>(&editor, "yrot")->value(),
                             find<QDoubleSpinBox>(&editor, "zrot")->value());
        };

        // The boxes round to their decimals.
        COMPARE_NEAR(QQuaternion::fromEulerAngles(shown()), turn, 1e-3f);
        typeNumber(find<QDoubleSpinBox>(&editor, "ypos"), "7");
        // A position edit must not rebuild the turn from the rounded boxes, so this comparison
        // gets no wider tolerance.
        QCOMPARE(node->rot, turn);
        // The new roll joins the angles on show, which near the vertical may differ from those the
        // node was given, so they are noted before the edit.
        const QVector3D before = shown();
        typeNumber(find<QDoubleSpinBox>(&editor, "zrot"), "12");
        COMPARE_NEAR(node->rot, QQuaternion::fromEulerAngles(before.x(), before.y(), 12), 1e-3f);
    }

    void bladeCollapsesAndExpands()
    {
        const SceneNodePtr node = SceneNode::create();
        NodePropertyWidget blade;
        blade.setSceneNode(node);
        blade.expand();
        // isVisible() is only true when the parents are shown as well, so the blade itself has to
        // be on show.
        blade.show();

        click(find<QPushButton>(&blade, "toggle"));
        // row() finds hidden rows too, so a collapsed blade can still be asked for its row.
        QVERIFY(!row(&blade, "Cast Shadows")->isVisible());
        QCOMPARE(blade.sizeHint().height(), 30);
        click(find<QPushButton>(&blade, "toggle"));
        QVERIFY(row(&blade, "Cast Shadows")->isVisible());
        toggle(row(&blade, "Cast Shadows"));
        QVERIFY(!node->castShadow);
    }
};

TARNWICK_TEST_MAIN(RowsTest)
#include "rows_test.moc"
