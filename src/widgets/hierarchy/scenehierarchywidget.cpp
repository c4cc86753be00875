/*
 * Mirrors a scene as a tree of items and turns what the user does there into node changes or
 * signals. Each item carries its node's id, by which two hashes find the node and the item, so
 * whatever adds or removes items has to update both. Calls from outside block the tree's signals
 * while they change it, so that they aren't taken for the user's actions. An event filter on the
 * tree's viewport sees presses and drags before the tree does and carries out drops on the scene
 * itself. Rename, delete and duplicate go to the main window.
 */
#include "widgets/hierarchy/scenehierarchywidget.h"
#include "ui_scenehierarchywidget.h"

#include "editorstate.h"
#include "mainwindow.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"

#include <QDropEvent>
#include <QMenu>

namespace {

constexpr int ID_COLUMN = 1;

// The id sits under the user role of a second column, apart from the name and check box in column
// 0.
int idOf(const QTreeWidgetItem* item)
{
    return item->data(ID_COLUMN, Qt::UserRole).toInt();
}

// The window is the receiver of every action, while the parent owns the menu and with it the
// submenus.
QMenu* createAddMenu(MainWindow* window, QWidget* parent)
{
    auto* menu = new QMenu(parent);

    QMenu* primitives = menu->addMenu("Primitive");
    primitives->addAction("Torus", window, &MainWindow::addTorus);
    primitives->addAction("Cube", window, &MainWindow::addCube);
    primitives->addAction("Sphere", window, &MainWindow::addSphere);
    primitives->addAction("Cylinder", window, &MainWindow::addCylinder);
    primitives->addAction("Plane", window, &MainWindow::addPlane);
    primitives->addAction("Ground", window, &MainWindow::addGround);

    QMenu* lights = menu->addMenu("Light");
    lights->addAction("Point", window, &MainWindow::addPointLight);
    lights->addAction("Spot", window, &MainWindow::addSpotLight);
    lights->addAction("Directional", window, &MainWindow::addDirectionalLight);

    menu->addAction("Empty", window, &MainWindow::addEmpty);
    menu->addAction("Viewer", window, &MainWindow::addViewer);
    menu->addAction("Particle System", window, &MainWindow::addParticleSystem);
    return menu;
}

} // namespace

SceneHierarchyWidget::SceneHierarchyWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::SceneHierarchyWidget>())
{
    ui->setupUi(this);

    QTreeWidget* tree = ui->sceneTree;
    // Mouse and drag events of an item view arrive at its viewport, so a filter on the tree itself
    // would miss them.
    tree->viewport()->installEventFilter(this);
    connect(tree, &QTreeWidget::itemClicked, this, &SceneHierarchyWidget::treeItemSelected);
    connect(tree, &QTreeWidget::itemSelectionChanged, this, &SceneHierarchyWidget::followHighlight);
    connect(tree, &QTreeWidget::itemChanged, this, &SceneHierarchyWidget::treeItemChanged);
    connect(tree, &QTreeWidget::customContextMenuRequested, this,
            &SceneHierarchyWidget::sceneTreeCustomContextMenu);
}

SceneHierarchyWidget::~SceneHierarchyWidget()
{
    // The tree outlives this object's members, and reports its selection as it empties.
    ui->sceneTree->disconnect(this);
}

void SceneHierarchyWidget::setMainWindow(MainWindow* window)
{
    mainWindow = window;
    // QPushButton::setMenu() doesn't take ownership, so the menu gets this widget as its parent.
    ui->addBtn->setMenu(createAddMenu(window, this));
    connect(ui->deleteBtn, &QPushButton::clicked, window, &MainWindow::deleteNode);
}

// Following the scene. The tree's signals stay blocked meanwhile, since they speak for the user.

void SceneHierarchyWidget::setScene(const ovra::ScenePtr& world)
{
    scene = world;
    // A node remembered from a drag in the previous scene must not be dropped into this one.
    draggedNode.reset();
    repopulateTree();
}

void SceneHierarchyWidget::repopulateTree()
{
    const QSignalBlocker blocker(ui->sceneTree);
    ui->sceneTree->clear();
    // clear() has deleted the items, so the pointers in treeItemList are dangling until the hashes
    // are emptied too.
    nodeList.clear();
    treeItemList.clear();
    if (!scene || !scene->rootNode)
        return;

    QTreeWidgetItem* root = createTreeItem(scene->rootNode);
    ui->sceneTree->addTopLevelItem(root);
    // Expansion is a state of the view, so it can be set only once the item is in the tree.
    root->setExpanded(true);
}

// The node must already be among its parent's children, since its position there gives the row. If
// the parent has no item, nothing is shown for the node either.
void SceneHierarchyWidget::insertChild(const ovra::SceneNodePtr& node)
{
    const ovra::SceneNodePtr parent = node->getParent();
    QTreeWidgetItem* parentItem = parent ? treeItemList.value(parent->getNodeId()) : nullptr;
    if (!parentItem)
        return;

    const QSignalBlocker blocker(ui->sceneTree);
    const int index = parent->getChildren().lastIndexOf(node);
    // QTreeWidgetItem ignores an index beyond its end, which would leave the new item outside the
    // tree. With index 3 and only 2 rows so far, the item goes in at 2, as the last row.
    parentItem->insertChild(std::min(index, parentItem->childCount()), createTreeItem(node));
}

void SceneHierarchyWidget::removeChild(const ovra::SceneNodePtr& node)
{
    QTreeWidgetItem* item = treeItemList.value(node->getNodeId());
    if (!item)
        return;

    // Otherwise the tree would highlight a neighbour that isn't selected.
    const QSignalBlocker blocker(ui->sceneTree);
    ui->sceneTree->setCurrentItem(nullptr);
    // The ids are read from the items, so the branch has to be forgotten before it is deleted.
    // Deleting the item takes its children and its row in the tree with it.
    forgetBranch(item);
    delete item;
}

void SceneHierarchyWidget::setSelectedNode(const ovra::SceneNodePtr& node)
{
    // Without the blocker, followHighlight() would answer this call with sceneNodeSelected, as if
    // the user had picked the node.
    const QSignalBlocker blocker(ui->sceneTree);
    // With nothing selected, no row may look selected either.
    if (!node) {
        ui->sceneTree->clearSelection();
        ui->sceneTree->setCurrentItem(nullptr);
        return;
    }
    ui->sceneTree->setCurrentItem(treeItemList.value(node->getNodeId()), 0,
                                  QItemSelectionModel::ClearAndSelect);
}

// Recurses through populateTree(), so one call builds and registers a whole branch. The items join
// the tree only afterwards, so setting their data here doesn't raise itemChanged.
QTreeWidgetItem* SceneHierarchyWidget::createTreeItem(const ovra::SceneNodePtr& node)
{
    auto* item = new QTreeWidgetItem({node->getName()});
    item->setData(ID_COLUMN, Qt::UserRole, node->getNodeId());
    // The root gets no check state and thus no check box, and it can't be dragged, as it has no
    // other place to go.
    if (node == scene->rootNode)
        item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled));
    else
        item->setCheckState(0, node->visible ? Qt::Checked : Qt::Unchecked);

    nodeList.insert(node->getNodeId(), node);
    treeItemList.insert(node->getNodeId(), item);
    populateTree(item, node);
    return item;
}

void SceneHierarchyWidget::populateTree(QTreeWidgetItem* parentItem, const ovra::SceneNodePtr& node)
{
    for (const ovra::SceneNodePtr& child : node->getChildren())
        parentItem->addChild(createTreeItem(child));
}

// Walks the items rather than the nodes, so it removes what the tree shows even if the node's
// children have changed since.
void SceneHierarchyWidget::forgetBranch(const QTreeWidgetItem* item)
{
    nodeList.remove(idOf(item));
    treeItemList.remove(idOf(item));
    for (int i = 0; i < item->childCount(); ++i)
        forgetBranch(item->child(i));
}

// Null for a null item or an unknown id, which lets callers pass on the result of itemAt() or of
// an empty selection unchecked.
ovra::SceneNodePtr SceneHierarchyWidget::nodeOf(const QTreeWidgetItem* item) const
{
    return item ? nodeList.value(idOf(item)) : nullptr;
}

// What the user does

void SceneHierarchyWidget::followHighlight()
{
    // Tells treeItemSelected(), which runs when the same click is completed, that the selection
    // has already been reported. An empty selection is reported as a null node.
    selectedSincePress = true;
    emit sceneNodeSelected(nodeOf(ui->sceneTree->selectedItems().value(0)));
}

void SceneHierarchyWidget::treeItemSelected(QTreeWidgetItem* item)
{
    // An item stays highlighted when the selection is cleared, and a click selects it again.
    if (!selectedSincePress)
        emit sceneNodeSelected(nodeOf(item));
}

// itemChanged is raised for any change to an item's data, not just for its check box. Comparing
// with the node's visibility keeps the world from being marked as changed when nothing is
// different.
void SceneHierarchyWidget::treeItemChanged(QTreeWidgetItem* item, int column)
{
    const ovra::SceneNodePtr node = nodeOf(item);
    const bool checked = item->checkState(column) == Qt::Checked;
    if (!node || !item->parent() || node->visible == checked)
        return;
    node->visible = checked;
    EditorState::markChanged();
}

void SceneHierarchyWidget::sceneTreeCustomContextMenu(const QPoint& pos)
{
    const ovra::SceneNodePtr node = nodeOf(ui->sceneTree->itemAt(pos));
    if (!node)
        return;
    // The main window's commands take no node, so the one under the mouse is announced as selected
    // before the menu can start any of them.
    emit sceneNodeSelected(node);

    QMenu menu(this);
    menu.addAction("Rename", this, &SceneHierarchyWidget::renameNode);
    if (node->removable)
        menu.addAction("Delete", this, &SceneHierarchyWidget::deleteNode);
    if (node->duplicable)
        menu.addAction("Duplicate", this, &SceneHierarchyWidget::duplicateNode);
    // The position is relative to the viewport, not to the tree. exec() returns after the menu
    // closes, so the menu can live on the stack.
    menu.exec(ui->sceneTree->viewport()->mapToGlobal(pos));
}

void SceneHierarchyWidget::renameNode()
{
    mainWindow->renameNode();
}

void SceneHierarchyWidget::deleteNode()
{
    mainWindow->deleteNode();
}

void SceneHierarchyWidget::duplicateNode()
{
    mainWindow->duplicateNode();
}

// Each press starts a new round for selectedSincePress: if the selection changes before the click
// is complete, followHighlight() has reported it, otherwise treeItemSelected() does. All events
// but the drop go on to the tree.
bool SceneHierarchyWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        selectedSincePress = false;
    if (event->type() == QEvent::DragEnter)
        draggedNode = nodeOf(ui->sceneTree->selectedItems().value(0));
    if (event->type() != QEvent::Drop)
        return false;

    // The tree would move the item by rules of its own, so it is told that the drag just left.
    QDragLeaveEvent leave;
    // This event passes through the filter as well, which lets it through to the tree.
    QCoreApplication::sendEvent(watched, &leave);
    dropDraggedNode(static_cast<QDropEvent*>(event));
    return true;
}

void SceneHierarchyWidget::dropDraggedNode(QDropEvent* event)
{
    // After a move, the tree would remove the item that it takes to be the original.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();

    // The exchange forgets the node even if the drop is refused, so that it can't turn up in a
    // later one.
    const ovra::SceneNodePtr node = std::exchange(draggedNode, {});
    const ovra::SceneNodePtr target = nodeOf(ui->sceneTree->itemAt(event->pos()));
    // A node can't hang below itself, so a target within its own branch is refused.
    if (!node || !target || node->contains(target.data()))
        return;

    // The order matters: the old items go first, then the scene changes, and insertChild() reads
    // the new parent and position from it.
    removeChild(node);
    target->addChild(node, true);
    insertChild(node);
    EditorState::markChanged();
    // Its local transform has changed, which the panels show.
    emit sceneNodeSelected(node);
}
