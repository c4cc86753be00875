#pragma once

#include "core/types.h"
#include "widgets/timeline/keyframedata.h"

#include <QWidget>

#include <memory>

class AnimationWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ovra {
class PropertyAnim;
}
namespace Ui {
class KeyFrameLabelTreeWidget;
}

/// The animated properties of one animation, with a child row for each component. The dope sheet
/// and the curve editor reach the keys through its rows, so remove a property's row before its
/// animation is destroyed, and call refreshPropertyKeys after changing its keys.
class KeyFrameLabelTreeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KeyFrameLabelTreeWidget(QWidget* parent = nullptr);
    ~KeyFrameLabelTreeWidget() override;

    QTreeWidget* getTree() const;
    /// The dock, which carries out the context menu's commands.
    void setAnimWidget(AnimationWidget* widget) { animWidget = widget; }

    /// Shows the node's current animation; nothing for a null node.
    void setSceneNode(const ovra::SceneNodePtr& node);
    /// Shows the animation, which may be null, and keeps it alive for as long.
    void refreshTree(const ovra::AnimationPtr& shown);
    void addPropertyAnim(ovra::PropertyAnim* propertyAnim);
    /// Adds the rows of the shown animation's property of that name, if it has one.
    void addProperty(const QString& propertyName);
    void refreshPropertyKeys(const QString& propertyName);
    /// Selects the first row when none is selected.
    void ensureItemSelected();

    static KeyFrameData getKeyFrameData(const QTreeWidgetItem* item);
    /// The record of the property's own row; an empty one when it has no row.
    KeyFrameData findKeyFrameData(const QString& propertyName) const;
    void setKeyFrameData(const QString& propertyName, const KeyFrameData& record);
    /// Rebuilds keysByTime. Keys that lie at no finite time are left out.
    static void fillKeyFrameData(ovra::PropertyAnim* propertyAnim, KeyFrameData& record);

public slots:
    void itemCollapsed(QTreeWidgetItem* item);
    void itemExpanded(QTreeWidgetItem* item);
    /// Removes the rows only.
    void removeProperty(const QString& propertyName);
    void clearPropertyKeyFrame(const QString& propertyName);
    void clearSubPropertyKeyFrame(const QString& propertyName, const QString& subPropertyName);
    /// Null when none is selected.
    QTreeWidgetItem* getSelectedTreeItem() const;

private:
    void showContextMenu(const QPoint& position);
    void rowsMoved();
    QTreeWidgetItem* findPropertyItem(const QString& propertyName) const;
    ovra::PropertyAnim* findPropertyAnim(const QString& propertyName) const;

    std::unique_ptr<Ui::KeyFrameLabelTreeWidget> ui;
    ovra::AnimationPtr animation;
    AnimationWidget* animWidget = nullptr;
};
