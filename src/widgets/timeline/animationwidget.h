#pragma once

#include "core/types.h"
#include "widgets/timeline/animationwidgetdata.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QWidget>

#include <memory>

class CreateAnimationWidget;
class KeyFrameCurveWidget;
class KeyFrameWidget;
class QMenu;
class QTime;
class QTimer;

namespace ovra {
class PropertyAnim;
}
namespace Ui {
class AnimationWidget;
}

/// The Timeline dock: the selected node's animations, and the views that edit their keys.
/// Edits go straight into the engine's objects. They count as unsaved changes, but have no undo.
class AnimationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AnimationWidget(QWidget* parent = nullptr);
    ~AnimationWidget() override;

    /// Stops playback and shows the node's current animation. A node without animations gets an
    /// empty one, which is no unsaved change. A null node empties the dock.
    void setSceneNode(const ovra::SceneNodePtr& node);
    /// The scene that moving the cursor poses. Selecting a node sets it too. Another world starts
    /// with the cursor at 0 and the first view of the time range.
    void setScene(const ovra::ScenePtr& newScene);
    const AnimationWidgetData& getAnimWidgetData() const { return animWidgetData; }

    /// If playing, stops, puts the cursor back where playback started, and poses the scene there.
    void stopPlayback();
    /// Gives the scene its pose at the cursor's time.
    void poseAtCursor();

    void removePropertyAnim(const QString& propertyName);
    /// Deletes the keys of one component or, without one, of all. The property keeps its rows.
    void clearPropertyKeys(const QString& propertyName, const QString& subPropertyName = {});
    void repaintViews();
    // Both last until the next selection.
    void removePropertyKeyMenu();
    void clearAnimationList();

    /// An empty animation for a float, vector or colour property; null for any other.
    static std::unique_ptr<ovra::PropertyAnim> createPropertyAnim(const ovra::Property& property);

public slots:
    void setLooping(bool loop);
    /// Asks for its name first.
    void addAnimation();
    void deleteAnimation();
    /// Keys the property of that entry of the menu, with its present value, at the cursor.
    void addPropertyKey(QAction* action);

    /// One tick of playback.
    void updateAnim();
    /// Plays, or pauses when playing.
    void startTimer();
    void stopTimer() { stopPlayback(); }
    void timeEditChanged(const QTime&) {}
    /// Poses the selected node.
    void onObjectAnimationTimeChanged(float timeInSeconds);
    /// Moves the cursor, and poses the whole scene.
    void onSceneAnimationTimeChanged(float timeInSeconds);

    void showKeyFrameWidget();
    void showCurveWidget();
    void hideCreateAnimWidget();
    void showCreateAnimWidget();
    void updateCreationWidgetMessage(const ovra::SceneNodePtr& node);

    /// Makes the node's animation of that name current. Among namesakes it takes the one that the
    /// list shows, or else the last.
    void animationChanged(const QString& name);

signals:
    /// Playback or the ruler has given nodes their values of another time.
    void nodesPosed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupViews();
    void connectControls();
    void buildPropertyKeyMenu();
    void populateAnimationList();
    /// Brings the controls and views in line with the node's current animation.
    void showCurrentAnimation();
    void setCurvesShown(bool shown);
    void pauseAnimation();
    void stopAnimation();
    /// Tells the views which times the current animation's keys cover.
    void updateKeysReach();

    ovra::PropertyAnim* findPropertyAnim(const QString& propertyName) const;
    /// Every change to a property's keys ends here.
    void onKeysEdited(const QString& propertyName);

    static constexpr float frameInterval = 1.0f / 60;

    std::unique_ptr<Ui::AnimationWidget> ui;
    AnimationWidgetData animWidgetData;
    KeyFrameWidget* keyFrameWidget = nullptr;
    KeyFrameCurveWidget* curveWidget = nullptr;
    CreateAnimationWidget* createAnimWidget = nullptr;
    QMenu* propertyKeyMenu = nullptr;

    /// Outlasts the selection, but doesn't keep a closed world alive.
    QWeakPointer<ovra::Scene> scene;
    ovra::SceneNodePtr sceneNode;
    ovra::PropertyList nodeProperties;
    ovra::AnimationPtr activeAnimation;

    QTimer* animTimer = nullptr;
    QElapsedTimer elapsedTimer;
    float playStartTime = 0;
    const QIcon playIcon{":/icons/play-arrow.svg"};
    const QIcon pauseIcon{":/icons/pause.svg"};
};
