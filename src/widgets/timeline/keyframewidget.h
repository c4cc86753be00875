#pragma once

#include "core/types.h"
#include "widgets/timeline/keyframedata.h"
#include "widgets/timeline/timelineview.h"

class KeyFrameLabelTreeWidget;

/// The keys behind one diamond of the dope sheet.
struct KeyFrameSelection
{
    enum class Kind { None, Key, Group };

    Kind kind = Kind::None;
    /// For Kind::Key.
    ovra::FloatKey* key = nullptr;
    /// For Kind::Group: the property, and its components' keys at the diamond's time.
    QString groupName;
    QList<ovra::FloatKey*> keys;
    /// The row that was hit.
    QString propertyName;
    QString subPropertyName;
};

/// The dope sheet: a band beside each row of the property tree, with a diamond for each key.
/// The left button drags keys in time, or the cursor on empty space; the right one deletes keys.
class KeyFrameWidget : public TimelineView
{
    Q_OBJECT

public:
    explicit KeyFrameWidget(QWidget* parent = nullptr);

    /// The tree must be in the same window: the bands lie level with its rows.
    void setLabelWidget(KeyFrameLabelTreeWidget* tree);
    /// The node whose current animation is edited.
    void setSceneNode(const ovra::SceneNodePtr& node);

    /// What lies under the mouse.
    KeyFrameSelection getSelectedKeys() const;
    /// Moves the keys that the left button has grabbed.
    void moveSelection(float seconds);

public slots:
    /// Deletes the keys that the context menu was opened on.
    void deleteContextKey();

signals:
    /// Keys were moved or deleted. The receiver must sort the curves and refresh the tree at once.
    void keysEdited(const QString& propertyName);

protected:
    void paint(QPainter& painter) override;
    void leftPressed() override;
    void leftDragged(const QPoint& position) override;
    void rightClicked() override;

private:
    struct Row
    {
        KeyFrameData record;
        QRect band;

        int centerY() const { return band.top() + band.height() / 2; }
    };

    std::vector<Row> visibleRows() const;
    KeyFrameSelection hitTest(const Row& row) const;
    /// The columns in which a row has diamonds in view, each one once.
    std::vector<int> diamondColumns(const Row& row) const;
    void drawKeys(QPainter& painter, const Row& row) const;
    static void drawFrame(QPainter& painter, const QPoint& center, bool underMouse);
    /// The curves of the selection's property, as the animation now has them.
    std::vector<ovra::FloatKeyFrame*> curvesOf(const KeyFrameSelection& selection) const;

    KeyFrameLabelTreeWidget* labelWidget = nullptr;
    ovra::SceneNodePtr sceneNode;
    // These may outlive their keys. Their pointers are only compared with those in the curves.
    KeyFrameSelection dragSelection;
    KeyFrameSelection contextSelection;
};
