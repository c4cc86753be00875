/*
 * Draws the keys as diamonds level with the tree's rows, and moves or deletes them with the mouse.
 * Painting and hit testing both take the rows' current positions from visibleRows, so nothing
 * about the layout is cached. A press or right click stores what it hit as a KeyFrameSelection.
 * Editing then fetches the property's curves anew through curvesOf and touches only those keys
 * that are still in them. If that changed anything, keysEdited is emitted once, after the loops.
 */
#include "widgets/timeline/keyframewidget.h"

#include "animation/animation.h"
#include "scenegraph/scenenode.h"
#include "widgets/timeline/keyframelabeltreewidget.h"

#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>

#include <utility>

namespace {

using Kind = KeyFrameSelection::Kind;

/// Half the width of a diamond, and the radius within which it is picked.
constexpr int keySize = 8;
constexpr QColor keyHoverColor(155, 155, 155);
constexpr QColor propertyBandColor(0, 0, 0, 40);
constexpr QColor curveBandColor(0, 0, 0, 15);

// Computed in 64 bits, because a difference of more than 46340 pixels, squared, overflows an int.
qint64 squaredDistance(const QPoint& a, const QPoint& b)
{
    const qint64 dx = a.x() - b.x();
    const qint64 dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// An empty selection gives an empty set, which matches no key.
QSet<ovra::FloatKey*> keysOf(const KeyFrameSelection& selection)
{
    if (selection.kind == Kind::Key)
        return {selection.key};
    return {selection.keys.begin(), selection.keys.end()};
}

} // namespace

KeyFrameWidget::KeyFrameWidget(QWidget* parent) : TimelineView(parent) {}

void KeyFrameWidget::setLabelWidget(KeyFrameLabelTreeWidget* tree)
{
    labelWidget = tree;
    // Scrolling the tree moves its rows, and the bands must follow. The empty qOverload picks the
    // update that takes no arguments.
    connect(tree->getTree()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
}

void KeyFrameWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    sceneNode = node;
    // Both selections name a property of the previous node, and the new node may have one of the
    // same name.
    dragSelection = {};
    contextSelection = {};
}

std::vector<KeyFrameWidget::Row> KeyFrameWidget::visibleRows() const
{
    std::vector<Row> rows;
    if (!labelWidget)
        return rows;

    const QTreeWidget* tree = labelWidget->getTree();
    // Goes through global coordinates, as the tree's viewport isn't a parent of this widget. If
    // the viewport starts 24 pixels below this widget's top, a row at 40 gets its band at 64.
    const int treeTop = mapFromGlobal(tree->viewport()->mapToGlobal(QPoint())).y();
    // itemBelow follows the rows as displayed, so it enters expanded rows and passes over the
    // children of collapsed ones. An empty tree gives null at once.
    for (const QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item)) {
        const QRect place = tree->visualItemRect(item);
        const QRect band(0, treeTop + place.top(), width(), place.height());
        // The rows come from top to bottom, so all later ones are out of view too.
        if (band.top() >= height())
            break;
        if (band.bottom() >= 0)
            rows.push_back({KeyFrameLabelTreeWidget::getKeyFrameData(item), band});
    }
    return rows;
}

void KeyFrameWidget::paint(QPainter& painter)
{
    drawBackgroundLines(painter);
    for (const Row& row : visibleRows())
        drawKeys(painter, row);
    // Drawn last, so that the cursor stays visible over the diamonds.
    drawCursorLine(painter);
}

std::vector<int> KeyFrameWidget::diamondColumns(const Row& row) const
{
    const Axis axis = timeAxis();
    std::vector<int> columns;
    // Going only rightwards bounds the drawing by the width, however many keys there are.
    int next = -keySize;
    const auto add = [&](double time) {
        const int x = axis.toPixel(time);
        // The margin of keySize keeps diamonds that are centred just outside but reach into view.
        // Keys at pixels 40, 40 and 41 give the columns 40 and 41, as the second falls below next.
        // This relies on keys sorted by time: one that is out of order would be left out.
        if (x >= next && x <= axis.length + keySize) {
            columns.push_back(x);
            next = x + 1;
        }
    };

    if (row.record.keyFrame) {
        for (const auto& key : row.record.keyFrame->keys)
            add(key->time);
    } else {
        std::for_each(row.record.keysByTime.keyBegin(), row.record.keysByTime.keyEnd(), add);
    }
    return columns;
}

void KeyFrameWidget::drawKeys(QPainter& painter, const Row& row) const
{
    painter.fillRect(row.band, row.record.keyFrame ? curveBandColor : propertyBandColor);
    for (const int x : diamondColumns(row)) {
        const QPoint center(x, row.centerY());
        drawFrame(painter, center, squaredDistance(center, mousePos) < keySize * keySize);
    }
}

void KeyFrameWidget::drawFrame(QPainter& painter, const QPoint& center, bool underMouse)
{
    const QPolygon corners =
        QPolygon({{-keySize, 0}, {0, -keySize}, {keySize, 0}, {0, keySize}}).translated(center);
    painter.setPen(Qt::NoPen);
    painter.setBrush(underMouse ? keyHoverColor : Qt::white);
    painter.drawConvexPolygon(corners);
    painter.setPen(Qt::black);
    painter.drawPolyline(corners);
}

KeyFrameSelection KeyFrameWidget::getSelectedKeys() const
{
    // Where diamonds overlap, the upper row wins, and within a row the first key in order.
    for (const Row& row : visibleRows()) {
        const KeyFrameSelection hit = hitTest(row);
        if (hit.kind != Kind::None)
            return hit;
    }
    return {};
}

KeyFrameSelection KeyFrameWidget::hitTest(const Row& row) const
{
    const Axis axis = timeAxis();
    const auto isHit = [&](double time) {
        // The target is a circle rather than the diamond itself: a point 5 pixels across and 5
        // down is a hit, as 50 is at most 64.
        return squaredDistance({axis.toPixel(time), row.centerY()}, mousePos) <= keySize * keySize;
    };

    const KeyFrameData& record = row.record;
    if (record.keyFrame) {
        for (const auto& key : record.keyFrame->keys) {
            if (isHit(key->time))
                return {Kind::Key, key.get(), {}, {}, record.propertyName, record.subPropertyName};
        }
        return {};
    }
    for (auto group = record.keysByTime.begin(); group != record.keysByTime.end(); ++group) {
        if (isHit(group.key()))
            return {Kind::Group,         nullptr, group->propertyName, group->keys,
                    record.propertyName, {}};
    }
    return {};
}

void KeyFrameWidget::leftPressed()
{
    // An empty selection is stored as well; it is what makes the following drag move the time
    // cursor.
    dragSelection = getSelectedKeys();
}

void KeyFrameWidget::leftDragged(const QPoint& position)
{
    if (dragSelection.kind == Kind::None)
        scrubTo(position.x());
    else if (position.x() != mousePos.x())
        moveSelection(float(timeAxis().distance(position.x() - mousePos.x())));
}

void KeyFrameWidget::rightClicked()
{
    // Kept in a member, because deleteContextKey takes no argument and reads it from there.
    contextSelection = getSelectedKeys();
    if (contextSelection.kind == Kind::None)
        return;
    QMenu menu(this);
    menu.addAction("Delete", this, &KeyFrameWidget::deleteContextKey);
    menu.exec(mapToGlobal(mousePos));
}

std::vector<ovra::FloatKeyFrame*> KeyFrameWidget::curvesOf(const KeyFrameSelection& selection) const
{
    std::vector<ovra::FloatKeyFrame*> curves;
    if (selection.kind == Kind::None || !sceneNode || !sceneNode->hasAnimation())
        return curves;
    // Returns the curves of all components even if a single key was hit; the callers narrow them
    // down by key. If the property is gone the list is empty, and the edit does nothing.
    if (auto* propertyAnim = sceneNode->getAnimation()->getPropertyAnim(selection.propertyName)) {
        for (const ovra::SubPropertyKeyFrame& component : propertyAnim->getKeyFrames())
            curves.push_back(component.keyFrame);
    }
    return curves;
}

void KeyFrameWidget::moveSelection(float seconds)
{
    const QSet<ovra::FloatKey*> grabbed = keysOf(dragSelection);
    bool moved = false;
    for (const ovra::FloatKeyFrame* curve : curvesOf(dragSelection)) {
        for (const auto& key : curve->keys) {
            if (!grabbed.contains(key.get()))
                continue;
            // A group is formed by times as floats, so its keys start from that one time.
            const double from = dragSelection.kind == Kind::Group ? float(key->time) : key->time;
            // In a group, keys at 1.0 and 1.00000001 both start from 1.0, so a move by 0.5 puts
            // both at exactly 1.5 and they stay together. A single key keeps its double precision.
            key->time = from + seconds;
            moved = true;
        }
    }
    // Not inside the loops, because the receiver sorts the very curves they run over.
    if (moved)
        emit keysEdited(dragSelection.propertyName);
}

void KeyFrameWidget::deleteContextKey()
{
    // Taking the selection out of the member means that a second call deletes nothing.
    const KeyFrameSelection selection = std::exchange(contextSelection, {});
    const QSet<ovra::FloatKey*> doomed = keysOf(selection);
    const auto isDoomed = [&](const auto& key) { return doomed.contains(key.get()); };

    bool deleted = false;
    for (ovra::FloatKeyFrame* curve : curvesOf(selection)) {
        // remove_if keeps the remaining keys in order, so a sorted curve stays sorted.
        const auto rest = std::remove_if(curve->keys.begin(), curve->keys.end(), isDoomed);
        // Has to come before erase, which invalidates rest. The two are equal when this curve held
        // none of the keys.
        deleted |= rest != curve->keys.end();
        curve->keys.erase(rest, curve->keys.end());
    }
    if (deleted)
        emit keysEdited(selection.propertyName);
}
