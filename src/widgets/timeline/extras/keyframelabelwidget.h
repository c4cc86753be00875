#pragma once

#include "animation/animation.h"

#include <QWidget>

class KeyFrameLabel;

namespace Ui {
class KeyFrameLabelWidget;
}

/// A scrollable column with a KeyFrameLabel for each animated property.
class KeyFrameLabelWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KeyFrameLabelWidget(QWidget* parent = nullptr);
    ~KeyFrameLabelWidget() override;

    /// Clears the rows unless the node has an animation. It builds none.
    void setSceneNode(const ovra::SceneNodePtr& node);
    /// Replaces the rows with one for each name.
    void buildLabels(const ovra::Animation::PropertyAnims& properties);
    void clearLabels();
    QList<KeyFrameLabel*> getLabels() const { return labels; }

    /// Swallows the content's resize events.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void scrollValueChanged(int) {}

private:
    std::unique_ptr<Ui::KeyFrameLabelWidget> ui;
    ovra::SceneNodePtr sceneNode;
    QList<KeyFrameLabel*> labels;
};
