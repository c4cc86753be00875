#pragma once

#include "core/types.h"

#include <QHash>
#include <QWidget>

#include <memory>

class MainWindow;
class QDropEvent;
class QTreeWidgetItem;

namespace Ui {
class SceneHierarchyWidget;
}

/// The open world's nodes as a tree. A node's check box shows or hides it, and dropping it on
/// another gives it that parent. Whoever else changes the scene's tree tells this widget.
class SceneHierarchyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneHierarchyWidget(QWidget* parent = nullptr);
    ~SceneHierarchyWidget() override;

    /// Who carries out the commands of the buttons and menus. To be called once.
    void setMainWindow(MainWindow* window);

    /// Null empties the tree.
    void setScene(const ovra::ScenePtr& world);
    /// Rebuilds the tree with only the root expanded.
    void repopulateTree();
    /// Adds the branch of a node that already hangs below its parent.
    void insertChild(const ovra::SceneNodePtr& node);
    /// Removes the node's branch, whether or not the node still has its parent.
    void removeChild(const ovra::SceneNodePtr& node);

    /// Makes the node's item the current one, and emits nothing. Null leaves the tree as it is.
    void setSelectedNode(const ovra::SceneNodePtr& node);

signals:
    void sceneNodeSelected(ovra::SceneNodePtr sceneNode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void treeItemSelected(QTreeWidgetItem* item);
    void treeItemChanged(QTreeWidgetItem* item, int column);
    void sceneTreeCustomContextMenu(const QPoint& pos);
    void renameNode();
    void deleteNode();
    void duplicateNode();

private:
    /// The item of a node, with those of all below it.
    QTreeWidgetItem* createTreeItem(const ovra::SceneNodePtr& node);
    void populateTree(QTreeWidgetItem* parentItem, const ovra::SceneNodePtr& node);
    void forgetBranch(const QTreeWidgetItem* item);
    ovra::SceneNodePtr nodeOf(const QTreeWidgetItem* item) const;

    void followHighlight();
    void dropDraggedNode(QDropEvent* event);

    std::unique_ptr<Ui::SceneHierarchyWidget> ui;
    MainWindow* mainWindow = nullptr;
    ovra::ScenePtr scene;

    // Both by node id, and both with exactly the nodes that the tree shows.
    QHash<int, ovra::SceneNodePtr> nodeList;
    QHash<int, QTreeWidgetItem*> treeItemList;

    ovra::SceneNodePtr draggedNode;
    bool selectedSincePress = false;
};
