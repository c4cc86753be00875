/*
 * Edits and plays the keyed animations of one scene node on a timeline. setSceneNode is the way
 * in: it takes the node, its properties and its world, then fills the key menu and the animation
 * list and shows the node's current animation. The timeline, dope sheet and curve views share one
 * animWidgetData, so a cursor moved in one of them holds for the others. Edits to keys end in
 * onKeysEdited, which puts order, length, tree and views right again. Playback advances the shared
 * cursor and poses just the node, while a cursor moved by hand poses the whole scene.
 */
#include "widgets/timeline/animationwidget.h"
#include "ui_animationwidget.h"

#include "animation/animation.h"
#include "animation/property.h"
#include "core/transform.h"
#include "editorstate.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "stylesheet.h"
#include "widgets/timeline/createanimationwidget.h"
#include "widgets/timeline/getnamedialog.h"
#include "widgets/timeline/keyframecurvewidget.h"
#include "widgets/timeline/keyframewidget.h"

#include <QMenu>
#include <QTimer>

#include <cmath>
#include <tuple>

namespace {

/// The value's components, in the order of its curves. Empty for a type that can't be keyed.
QVector<float> componentsOf(const QVariant& value, ovra::PropertyType type)
{
    // The types handled here must stay the ones that createPropertyAnim knows, as addPropertyKey
    // takes a filled result to mean that a curve set can be made.
    switch (type) {
    case ovra::PropertyType::Float:
        return {value.toFloat()};
    case ovra::PropertyType::Vec3: {
        const auto vector = value.value<QVector3D>();
        return {vector.x(), vector.y(), vector.z()};
    }
    case ovra::PropertyType::Color: {
        const auto color = value.value<QColor>();
        return {float(color.redF()), float(color.greenF()), float(color.blueF()),
                float(color.alphaF())};
    }
    default:
        return {};
    }
}

/// A turn has many sets of angles, and keys are blended angle by angle. So a rotation is keyed in
/// the angles of its turn that lie nearest its curve at that time (a first key in its smallest
/// ones), and the blend from the neighbouring keys turns as the node was turned.
QVector<float> continuingTurn(const QVector<float>& angles, const ovra::PropertyAnim* propertyAnim,
                              float time)
{
    // The cast gives null both for no animation and for one of another type, and the angles then
    // stay nearest to zero. With a curve at 350 degrees about one axis and the node at 10, the key
    // becomes 370, so the blend turns 20 degrees on rather than 340 back.
    const auto* curves = dynamic_cast<const ovra::Vector3DPropertyAnim*>(propertyAnim);
    const QVector3D reference = curves && curves->hasKeys() ? curves->getValue(time) : QVector3D();
    const QVector3D turn(angles.value(0), angles.value(1), angles.value(2));
    const QVector3D key = ovra::nearestEulerAngles(QQuaternion::fromEulerAngles(turn), reference);
    return {key.x(), key.y(), key.z()};
}

/// The times from 0 to the animation's furthest keys, within what the views can show.
std::pair<double, double> keyedTimes(const ovra::Animation* animation)
{
    // Both ends start at 0, so the range contains 0 whatever the keys are: keys at 2 and 5 give 0
    // to 5, keys at -1 and 3 give -1 to 3.
    double first = 0;
    double last = 0;
    if (animation) {
        if (animation->hasSkeletalAnimation())
            last = animation->getLength();
        for (const auto& [name, propertyAnim] : animation->getPropertyAnims()) {
            for (const ovra::SubPropertyKeyFrame& component : propertyAnim->getKeyFrames()) {
                for (const auto& key : component.keyFrame->keys) {
                    first = std::min(first, key->time);
                    last = std::max(last, key->time);
                }
            }
        }
    }
    // Not-a-number fails both comparisons above, and so changes nothing.
    return {std::max(first, -Axis::limit), std::min(last, Axis::limit)};
}

// Adding alone would leave the node on its former animation, so the new one is made current too.
// Marking the world as changed is left to the caller.
void addCurrentAnimation(ovra::SceneNode& node, const QString& name)
{
    const auto animation = ovra::AnimationPtr::create(name);
    node.addAnimation(animation);
    node.setAnimation(animation);
}

void markViewButton(QPushButton* button, bool active)
{
    // Setting a style sheet is slow, and every selection comes here.
    const QString style = active ? "background: #2980b9" : "background: #555";
    if (button->styleSheet() != style)
        button->setStyleSheet(style);
}

} // namespace

// The order matters: the views need the widgets that setupUi makes, and connectControls needs the
// views and the creation widget. The null node at the end puts the controls in their empty,
// disabled state.
AnimationWidget::AnimationWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::AnimationWidget>()),
      propertyKeyMenu(new QMenu(this)), animTimer(new QTimer(this))
{
    setStyleSheet(loadStyleSheet(":/styles/timeline.qss"));
    ui->setupUi(this);

    setupViews();
    connectControls();
    showKeyFrameWidget();
    setSceneNode({});
}

AnimationWidget::~AnimationWidget() = default;

void AnimationWidget::setupViews()
{
    keyFrameWidget = new KeyFrameWidget(this);
    keyFrameWidget->setLabelWidget(ui->keylabelView);
    curveWidget = new KeyFrameCurveWidget(this);
    curveWidget->setLabelWidget(ui->keylabelView);
    ui->keylabelView->setAnimWidget(this);

    // The views hold a pointer to this object's data, not data of their own, and the list of
    // widgets in it lets repaintWidgets reach all three after the cursor moves.
    for (TimelineView* view : QList<TimelineView*>{keyFrameWidget, curveWidget, ui->timeline}) {
        view->setAnimWidgetData(&animWidgetData);
        animWidgetData.widgets.append(view);
        connect(view, &TimelineView::cursorMoved, this,
                &AnimationWidget::onSceneAnimationTimeChanged);
    }

    auto* holderLayout = new QGridLayout(ui->keyFrameHolder);
    holderLayout->setContentsMargins({});
    holderLayout->setSpacing(0);
    // Both views lie in the same grid cell, so they take each other's place. setCurvesShown keeps
    // one of them hidden.
    holderLayout->addWidget(keyFrameWidget, 0, 0);
    holderLayout->addWidget(curveWidget, 0, 0);
    ui->splitter->setStretchFactor(1, 1);

    createAnimWidget = new CreateAnimationWidget(this);
    createAnimWidget->hide();
    layout()->addWidget(createAnimWidget);
}

void AnimationWidget::connectControls()
{
    using Self = AnimationWidget;
    connect(ui->addAnimBtn, &QPushButton::clicked, this, &Self::addAnimation);
    connect(createAnimWidget->getButton(), &QPushButton::clicked, this, &Self::addAnimation);
    connect(ui->deleteAnimBtn, &QPushButton::clicked, this, &Self::deleteAnimation);
    // This signal also comes when code changes the list, so the methods that refill it or set its
    // index block its signals first.
    connect(ui->animList, &QComboBox::currentTextChanged, this, &Self::animationChanged);
    // It is clicked and not toggled, so that showCurrentAnimation can set the box without marking
    // the world as changed.
    connect(ui->loopCheckBox, &QCheckBox::clicked, this, &Self::setLooping);
    connect(propertyKeyMenu, &QMenu::triggered, this, &Self::addPropertyKey);

    connect(animTimer, &QTimer::timeout, this, &Self::updateAnim);
    connect(ui->playBtn, &QPushButton::pressed, this, &Self::startTimer);
    connect(ui->stopBtn, &QPushButton::pressed, this, &Self::stopTimer);

    connect(ui->dopeSheetBtn, &QPushButton::pressed, this, &Self::showKeyFrameWidget);
    connect(ui->curvesBtn, &QPushButton::pressed, this, &Self::showCurveWidget);
    connect(keyFrameWidget, &KeyFrameWidget::keysEdited, this, &Self::onKeysEdited);
    connect(curveWidget, &KeyFrameCurveWidget::keysEdited, this, &Self::onKeysEdited);
}

void AnimationWidget::showEvent(QShowEvent*)
{
    // The tree and the dope sheet must start at one height, whatever the font makes of the
    // controls.
    const int height =
        std::max(ui->widget_3->sizeHint().height(), ui->widget_7->sizeHint().height());
    ui->widget_3->setFixedHeight(height);
    ui->widget_7->setFixedHeight(height);
}

// The node and its animations

void AnimationWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    // A running timer would go on to play the new node from the old one's cursor.
    pauseAnimation();
    sceneNode = node;
    nodeProperties = node ? node->getProperties() : ovra::PropertyList();
    ui->sceneNodeName->setText(node ? node->getName() : QString());
    ui->addAnimBtn->setEnabled(!node.isNull());
    ui->animList->setEnabled(!node.isNull());

    if (node) {
        if (const ovra::ScenePtr world = node->getScene())
            setScene(world);
        // There is then always an animation to put keys in. It also applies when deleteAnimation
        // has taken the last one: the node comes back here and gets a new, empty one.
        if (node->getAnimations().isEmpty())
            addCurrentAnimation(*node, "Animation");
        showKeyFrameWidget();
        hideCreateAnimWidget();
    }
    buildPropertyKeyMenu();
    // The list must be filled before showCurrentAnimation picks the current entry in it.
    populateAnimationList();
    showCurrentAnimation();
}

void AnimationWidget::setScene(const ovra::ScenePtr& newScene)
{
    // The scene is held weakly, so one that has been destroyed compares as null. Selecting another
    // node of the same world returns here and keeps the cursor where it is.
    if (newScene == scene.toStrongRef())
        return;
    scene = newScene;
    pauseAnimation();
    animWidgetData.reset();
    updateKeysReach();
    animWidgetData.repaintWidgets();
}

void AnimationWidget::clearAnimationList()
{
    const QSignalBlocker blocker(ui->animList);
    ui->animList->clear();
}

// Entries stand in the order of the node's animations, so an index in the list is also an index
// there. showCurrentAnimation and animationChanged rely on that.
void AnimationWidget::populateAnimationList()
{
    clearAnimationList();
    if (!sceneNode)
        return;
    QStringList names;
    for (const ovra::AnimationPtr& animation : sceneNode->getAnimations())
        names.append(animation->getName());
    // An empty combo box selects the first item it is given. Unblocked, that would reach
    // animationChanged, which would switch the node to its first animation and mark the world as
    // changed.
    const QSignalBlocker blocker(ui->animList);
    ui->animList->addItems(names);
}

// Brings activeAnimation and the views in line with the node. Call it after the node or its
// current animation changes, since the key methods work on activeAnimation.
void AnimationWidget::showCurrentAnimation()
{
    activeAnimation = sceneNode ? sceneNode->getAnimation() : nullptr;
    keyFrameWidget->setSceneNode(sceneNode);
    ui->keylabelView->setSceneNode(sceneNode);
    // isHidden tells whether the curves were switched off, even while the whole panel is out of
    // sight, where isVisible would be false in both cases.
    if (!curveWidget->isHidden())
        ui->keylabelView->ensureItemSelected();

    const QSignalBlocker blocker(ui->animList);
    ui->animList->setCurrentIndex(sceneNode ? sceneNode->getAnimations().indexOf(activeAnimation)
                                            : -1);
    ui->deleteAnimBtn->setEnabled(!activeAnimation.isNull());
    ui->insertFrame->setEnabled(!activeAnimation.isNull());
    if (activeAnimation)
        ui->loopCheckBox->setChecked(activeAnimation->getLooping());
    updateKeysReach();
    ui->keyFrameHolder->update();
}

void AnimationWidget::updateKeysReach()
{
    std::tie(animWidgetData.keysStart, animWidgetData.keysEnd) = keyedTimes(activeAnimation.get());
}

void AnimationWidget::animationChanged(const QString& name)
{
    if (!sceneNode)
        return;

    // Names may repeat, so the listed index decides between equals. With three called "Walk" and
    // index 1, the loop takes the first, replaces it with the second, which is the listed one, and
    // then keeps that.
    const QList<ovra::AnimationPtr> animations = sceneNode->getAnimations();
    const ovra::AnimationPtr listed = animations.value(ui->animList->currentIndex());
    ovra::AnimationPtr chosen;
    for (const ovra::AnimationPtr& animation : animations) {
        if (animation->getName() == name && (!chosen || chosen != listed))
            chosen = animation;
    }
    if (!chosen || chosen == sceneNode->getAnimation())
        return;

    sceneNode->setAnimation(chosen);
    EditorState::markChanged();
    showCurrentAnimation();
}

void AnimationWidget::addAnimation()
{
    if (!sceneNode)
        return;

    GetNameDialog dialog(this);
    dialog.setWindowTitle("New Animation Name");
    dialog.setName(QString("Animation%1").arg(sceneNode->getAnimations().size() + 1));
    // The dialog runs an event loop of its own, during which the node may be changed or cleared,
    // so it is checked again.
    if (dialog.exec() != QDialog::Accepted || !sceneNode)
        return;

    addCurrentAnimation(*sceneNode, dialog.getName());
    EditorState::markChanged();
    populateAnimationList();
    showCurrentAnimation();
    hideCreateAnimWidget();
}

void AnimationWidget::deleteAnimation()
{
    if (!activeAnimation)
        return;

    sceneNode->removeAnimation(activeAnimation);
    const QList<ovra::AnimationPtr> rest = sceneNode->getAnimations();
    // The last of the remaining animations becomes current. With none left the index is -1, for
    // which value gives a null pointer.
    sceneNode->setAnimation(rest.value(rest.size() - 1));
    EditorState::markChanged();
    setSceneNode(sceneNode);
}

void AnimationWidget::setLooping(bool loop)
{
    if (!activeAnimation)
        return;
    activeAnimation->setLooping(loop);
    EditorState::markChanged();
}

// Keys

void AnimationWidget::buildPropertyKeyMenu()
{
    // Each action carries its property's index in nodeProperties, so the menu must be rebuilt
    // whenever that list is replaced.
    propertyKeyMenu->clear();
    for (int i = 0; i < nodeProperties.size(); ++i)
        propertyKeyMenu->addAction(nodeProperties[i]->name)->setData(i);
    ui->insertFrame->setMenu(propertyKeyMenu);
}

void AnimationWidget::removePropertyKeyMenu()
{
    ui->insertFrame->setMenu(nullptr);
}

std::unique_ptr<ovra::PropertyAnim>
AnimationWidget::createPropertyAnim(const ovra::Property& property)
{
    std::unique_ptr<ovra::PropertyAnim> propertyAnim;
    if (property.type == ovra::PropertyType::Float)
        propertyAnim = std::make_unique<ovra::FloatPropertyAnim>();
    else if (property.type == ovra::PropertyType::Vec3)
        propertyAnim = std::make_unique<ovra::Vector3DPropertyAnim>();
    else if (property.type == ovra::PropertyType::Color)
        propertyAnim = std::make_unique<ovra::ColorPropertyAnim>();

    if (propertyAnim)
        propertyAnim->setName(property.name);
    return propertyAnim;
}

void AnimationWidget::addPropertyKey(QAction* action)
{
    const ovra::PropertyPtr property = nodeProperties.value(action->data().toInt());
    if (!activeAnimation || !property)
        return;
    const QString& name = property->name;
    QVector<float> values = componentsOf(sceneNode->getPropertyValue(name), property->type);
    if (values.isEmpty())
        return;

    // A damaged world may hold one of another type under this name. It never plays, so it goes.
    ovra::PropertyAnim* propertyAnim = findPropertyAnim(name);
    // The count of components tells the types apart: a colour needs four curves, so a set of three
    // under its name is replaced. The tree drops its entry before the old set goes, and gets a new
    // one once its successor is in place.
    if (!propertyAnim || propertyAnim->getKeyFrames().size() != values.size()) {
        ui->keylabelView->removeProperty(name);
        activeAnimation->addPropertyAnim(createPropertyAnim(*property));
        ui->keylabelView->addProperty(name);
        propertyAnim = findPropertyAnim(name);
    }

    const float time = animWidgetData.cursorPos;
    // Only a vector property of this name is treated as angles; other vectors are keyed as they
    // are. It has to follow the step above, because the curve to continue is the one that the key
    // goes into.
    if (name == QLatin1String("rotation") && property->type == ovra::PropertyType::Vec3)
        values = continuingTurn(values, propertyAnim, time);
    for (int i = 0; i < values.size(); ++i)
        propertyAnim->getKeyFrameByIndex(i)->addKey(values[i], time);
    onKeysEdited(name);
}

// Afterwards onKeysEdited finds no such property and sorts nothing, but still shortens the length
// and the reach if the furthest keys went.
void AnimationWidget::removePropertyAnim(const QString& propertyName)
{
    if (!findPropertyAnim(propertyName))
        return;
    ui->keylabelView->removeProperty(propertyName);
    activeAnimation->removePropertyAnim(propertyName);
    onKeysEdited(propertyName);
}

// An empty subPropertyName clears every component. The property itself stays in the animation,
// with empty curves.
void AnimationWidget::clearPropertyKeys(const QString& propertyName, const QString& subPropertyName)
{
    ovra::PropertyAnim* propertyAnim = findPropertyAnim(propertyName);
    if (!propertyAnim)
        return;
    for (const ovra::SubPropertyKeyFrame& component : propertyAnim->getKeyFrames()) {
        if (subPropertyName.isEmpty() || component.name == subPropertyName)
            component.keyFrame->clearKeys();
    }
    onKeysEdited(propertyName);
}

// The animation owns the result. Look it up again after adding or removing a property, as
// addPropertyKey does.
ovra::PropertyAnim* AnimationWidget::findPropertyAnim(const QString& propertyName) const
{
    return activeAnimation ? activeAnimation->getPropertyAnim(propertyName) : nullptr;
}

// Every change to keys must end here, and there must be an active animation. The length and the
// reach are worked out anew from the edited keys before the views repaint.
void AnimationWidget::onKeysEdited(const QString& propertyName)
{
    if (ovra::PropertyAnim* propertyAnim = findPropertyAnim(propertyName)) {
        for (const ovra::SubPropertyKeyFrame& component : propertyAnim->getKeyFrames())
            component.keyFrame->sortKeys();
    }
    activeAnimation->calculateAnimationLength();
    updateKeysReach();
    ui->keylabelView->refreshPropertyKeys(propertyName);
    EditorState::markChanged();
    repaintViews();
}

// Playback

void AnimationWidget::startTimer()
{
    // The play button also pauses. Pausing leaves the cursor in place, and the next start takes
    // that as the time to which stopAnimation returns.
    if (animTimer->isActive()) {
        pauseAnimation();
        return;
    }
    playStartTime = animWidgetData.cursorPos;
    // The interval is cut to whole milliseconds. That doesn't affect the speed, since updateAnim
    // adds the time that really passed.
    animTimer->start(int(frameInterval * 1000));
    elapsedTimer.start();
    ui->playBtn->setIcon(pauseIcon);
}

void AnimationWidget::pauseAnimation()
{
    animTimer->stop();
    ui->playBtn->setIcon(playIcon);
}

void AnimationWidget::stopPlayback()
{
    if (animTimer->isActive())
        stopAnimation();
}

void AnimationWidget::stopAnimation()
{
    pauseAnimation();
    animWidgetData.cursorPos = playStartTime;
    animWidgetData.repaintWidgets();
    poseAtCursor();
}

void AnimationWidget::poseAtCursor()
{
    onSceneAnimationTimeChanged(animWidgetData.cursorPos);
}

void AnimationWidget::updateAnim()
{
    // A late timeout makes a longer step, not slower playback: after 16 ms the cursor moves 0.016,
    // after 40 ms 0.040. The timer restarts at once, so the time spent on repainting and posing
    // counts towards the next step.
    animWidgetData.cursorPos += float(elapsedTimer.nsecsElapsed() / 1e9);
    elapsedTimer.start();
    animWidgetData.repaintWidgets();
    onObjectAnimationTimeChanged(animWidgetData.cursorPos);
}

void AnimationWidget::onObjectAnimationTimeChanged(float timeInSeconds)
{
    if (sceneNode)
        sceneNode->updateAnimation(timeInSeconds);
    emit nodesPosed();
}

void AnimationWidget::onSceneAnimationTimeChanged(float timeInSeconds)
{
    animWidgetData.cursorPos = timeInSeconds;
    // The world may be gone by now, as it is held weakly. The cursor still moves then.
    if (const ovra::ScenePtr known = scene.toStrongRef())
        known->updateSceneAnimation(timeInSeconds);
    emit nodesPosed();
}

// Views

void AnimationWidget::repaintViews()
{
    // The keys are redrawn at once, while the tree waits for the next pass of the event loop.
    ui->keyFrameHolder->repaint();
    ui->keylabelView->update();
}

void AnimationWidget::showKeyFrameWidget()
{
    setCurvesShown(false);
}

void AnimationWidget::showCurveWidget()
{
    // The curves belong to an item of the tree, so one must be selected before they come into
    // view.
    ui->keylabelView->ensureItemSelected();
    setCurvesShown(true);
}

void AnimationWidget::setCurvesShown(bool shown)
{
    keyFrameWidget->setVisible(!shown);
    curveWidget->setVisible(shown);
    markViewButton(ui->dopeSheetBtn, !shown);
    markViewButton(ui->curvesBtn, shown);
}

void AnimationWidget::hideCreateAnimWidget()
{
    createAnimWidget->hide();
    ui->splitter->show();
}

// Takes the place of the whole timeline until hideCreateAnimWidget swaps them back, which
// setSceneNode does for any node that isn't null.
void AnimationWidget::showCreateAnimWidget()
{
    createAnimWidget->show();
    ui->splitter->hide();
}

void AnimationWidget::updateCreationWidgetMessage(const ovra::SceneNodePtr& node)
{
    if (!node) {
        createAnimWidget->hideButton();
        return;
    }
    createAnimWidget->setButtonText("Create Animation for " + node->getName());
    createAnimWidget->showButton();
}
