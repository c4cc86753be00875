/*
 * Turns an animation into tree rows and stores in each a KeyFrameData record, through which other
 * views reach the curves. A property with one component becomes a single row that holds its curve;
 * otherwise a parent row holds the keys grouped by time, and each child row holds one component's
 * curve. The groups are a snapshot, whereas a curve is read live through its pointer. Menu
 * commands are passed on to the AnimationWidget, so no key is changed here.
 */
#include "widgets/timeline/keyframelabeltreewidget.h"
#include "ui_keyframelabeltreewidget.h"

#include "animation/animation.h"
#include "scenegraph/scenenode.h"
#include "widgets/timeline/animationwidget.h"

#include <QMenu>

#include <cmath>

namespace {

// The record is copied into the user role of column 0, where getKeyFrameData and setKeyFrameData
// expect it. The item has no owner until the caller adds it to the tree or to a parent item.
QTreeWidgetItem* makeItem(const QString& text, const KeyFrameData& record)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, Qt::UserRole, QVariant::fromValue(record));
    return item;
}

} // namespace

KeyFrameLabelTreeWidget::KeyFrameLabelTreeWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::KeyFrameLabelTreeWidget>())
{
    ui->setupUi(this);
    connect(getTree(), &QTreeWidget::itemCollapsed, this, &KeyFrameLabelTreeWidget::itemCollapsed);
    connect(getTree(), &QTreeWidget::itemExpanded, this, &KeyFrameLabelTreeWidget::itemExpanded);
    connect(getTree(), &QWidget::customContextMenuRequested, this,
            &KeyFrameLabelTreeWidget::showContextMenu);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
KeyFrameLabelTreeWidget::~KeyFrameLabelTreeWidget() = default;

QTreeWidget* KeyFrameLabelTreeWidget::getTree() const
{
    return ui->treeWidget;
}

void KeyFrameLabelTreeWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    refreshTree(node ? node->getAnimation() : nullptr);
}

void KeyFrameLabelTreeWidget::refreshTree(const ovra::AnimationPtr& shown)
{
    // The rows go first: they point into the old animation, and the assignment below may release
    // the last reference to it.
    getTree()->clear();
    animation = shown;
    if (!animation)
        return;
    for (const auto& [name, propertyAnim] : animation->getPropertyAnims())
        addPropertyAnim(propertyAnim.get());
}

void KeyFrameLabelTreeWidget::addPropertyAnim(ovra::PropertyAnim* propertyAnim)
{
    const QString name = propertyAnim->getName();
    const QList<ovra::SubPropertyKeyFrame> components = propertyAnim->getKeyFrames();
    // The component name is left empty on this row, so the context menu treats it as the whole
    // property.
    if (components.size() == 1) {
        getTree()->addTopLevelItem(makeItem(name, {name, {}, components.first().keyFrame, {}}));
        return;
    }

    KeyFrameData record{name, {}, nullptr, {}};
    // The groups must be filled before makeItem, which takes a copy of the record.
    fillKeyFrameData(propertyAnim, record);
    QTreeWidgetItem* item = makeItem(name, record);
    for (const ovra::SubPropertyKeyFrame& component : components)
        item->addChild(makeItem(component.name, {name, component.name, component.keyFrame, {}}));
    getTree()->addTopLevelItem(item);
}

// Appends without looking for an existing row. Call it for a property that has none, since
// findPropertyItem stops at the first match.
void KeyFrameLabelTreeWidget::addProperty(const QString& propertyName)
{
    if (ovra::PropertyAnim* propertyAnim = findPropertyAnim(propertyName))
        addPropertyAnim(propertyAnim);
}

void KeyFrameLabelTreeWidget::refreshPropertyKeys(const QString& propertyName)
{
    ovra::PropertyAnim* propertyAnim = findPropertyAnim(propertyName);
    KeyFrameData record = findKeyFrameData(propertyName);
    // A row with a curve of its own reads its keys from that.
    if (!propertyAnim || record.keyFrame)
        return;
    fillKeyFrameData(propertyAnim, record);
    setKeyFrameData(propertyName, record);
}

void KeyFrameLabelTreeWidget::removeProperty(const QString& propertyName)
{
    // Deleting the item also takes it out of the tree, along with its child rows. Without such a
    // row this deletes null, which does nothing.
    delete findPropertyItem(propertyName);
}

void KeyFrameLabelTreeWidget::ensureItemSelected()
{
    if (!getSelectedTreeItem() && getTree()->topLevelItemCount() > 0)
        getTree()->setCurrentItem(getTree()->topLevelItem(0), 0, QItemSelectionModel::Select);
}

QTreeWidgetItem* KeyFrameLabelTreeWidget::getSelectedTreeItem() const
{
    // On an empty list, value(0) yields null.
    return getTree()->selectedItems().value(0);
}

KeyFrameData KeyFrameLabelTreeWidget::getKeyFrameData(const QTreeWidgetItem* item)
{
    // A null item gives an empty record, so the result of a search can be passed in unchecked.
    return item ? item->data(0, Qt::UserRole).value<KeyFrameData>() : KeyFrameData();
}

KeyFrameData KeyFrameLabelTreeWidget::findKeyFrameData(const QString& propertyName) const
{
    return getKeyFrameData(findPropertyItem(propertyName));
}

void KeyFrameLabelTreeWidget::setKeyFrameData(const QString& propertyName,
                                              const KeyFrameData& record)
{
    if (QTreeWidgetItem* item = findPropertyItem(propertyName))
        item->setData(0, Qt::UserRole, QVariant::fromValue(record));
}

void KeyFrameLabelTreeWidget::fillKeyFrameData(ovra::PropertyAnim* propertyAnim,
                                               KeyFrameData& record)
{
    record.keysByTime.clear();
    const QString name = propertyAnim->getName();
    // Going through the components in the outer loop puts each group's keys in component order. If
    // x and y have keys at 1 and z has one at 2, the group at 1 holds two keys and the group at 2
    // holds one.
    for (const ovra::SubPropertyKeyFrame& component : propertyAnim->getKeyFrames()) {
        for (const auto& key : component.keyFrame->keys) {
            const auto time = float(key->time);
            // NaN is neither less nor greater than any other time, which would break the ordering
            // that QMap relies on.
            if (!std::isfinite(time))
                continue;
            // Creates the group on its first key, so none stays empty. Times that differ only
            // beyond float precision share a group.
            KeyTimeGroup& group = record.keysByTime[time];
            group.propertyName = name;
            group.keys.append(key.get());
        }
    }
}

QTreeWidgetItem* KeyFrameLabelTreeWidget::findPropertyItem(const QString& propertyName) const
{
    // Searches top-level rows only, so a component with the same name as a property isn't mistaken
    // for it.
    for (int i = 0; i < getTree()->topLevelItemCount(); ++i) {
        if (getTree()->topLevelItem(i)->text(0) == propertyName)
            return getTree()->topLevelItem(i);
    }
    return nullptr;
}

ovra::PropertyAnim* KeyFrameLabelTreeWidget::findPropertyAnim(const QString& propertyName) const
{
    return animation ? animation->getPropertyAnim(propertyName) : nullptr;
}

void KeyFrameLabelTreeWidget::itemCollapsed(QTreeWidgetItem*)
{
    rowsMoved();
}

void KeyFrameLabelTreeWidget::itemExpanded(QTreeWidgetItem*)
{
    rowsMoved();
}

void KeyFrameLabelTreeWidget::rowsMoved()
{
    // The dope sheet's bands lie level with the rows, so they have to be redrawn when rows open or
    // close.
    if (animWidget)
        animWidget->repaintViews();
}

void KeyFrameLabelTreeWidget::showContextMenu(const QPoint& position)
{
    const QTreeWidgetItem* item = getTree()->itemAt(position);
    if (!item || !animWidget)
        return;

    // The names are copied before the menu opens, because a command may delete the row. The
    // actions can capture them by reference, since exec returns only once the menu has closed.
    const QString property = getKeyFrameData(item).propertyName;
    const QString component = getKeyFrameData(item).subPropertyName;
    QMenu menu(this);
    if (component.isEmpty()) {
        menu.addAction("Remove Property", [&] { animWidget->removePropertyAnim(property); });
        menu.addAction("Clear Keys", [&] { clearPropertyKeyFrame(property); });
    } else {
        menu.addAction("Clear Keys", [&] { clearSubPropertyKeyFrame(property, component); });
    }
    menu.exec(getTree()->viewport()->mapToGlobal(position));
}

void KeyFrameLabelTreeWidget::clearPropertyKeyFrame(const QString& propertyName)
{
    // An empty component name stands for the whole property.
    clearSubPropertyKeyFrame(propertyName, {});
}

void KeyFrameLabelTreeWidget::clearSubPropertyKeyFrame(const QString& propertyName,
                                                       const QString& subPropertyName)
{
    if (animWidget)
        animWidget->clearPropertyKeys(propertyName, subPropertyName);
}
