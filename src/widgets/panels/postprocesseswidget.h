#pragma once

#include "animation/property.h"
#include "widgets/panels/accordianbladewidget.h"

class QVBoxLayout;

/// The settings of one effect.
class PostProcessPropertyWidget : public AccordianBladeWidget, public ovra::PropertyListener
{
    Q_OBJECT

public:
    PostProcessPropertyWidget();

    /// Called once.
    void setPostProcess(const ovra::PostProcessPtr& newEffect);

    void onPropertyChanged(ovra::Property* property) override;
    void onPropertyChangeStart(ovra::Property*) override {}
    void onPropertyChangeEnd(ovra::Property*) override {}

private:
    PropertyWidget* rows;
    ovra::PostProcessPtr effect;
};

/// The content of the post-process dock: a blade for each effect of a chain, and a menu that
/// appends effects.
class PostProcessesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PostProcessesWidget(QWidget* parent = nullptr);

    /// Call it again whenever something else has changed the chain's effects.
    void setPostProcessChain(const ovra::PostProcessChainPtr& newChain);
    /// Removes all blades.
    void clearLayout();

    QSize sizeHint() const override { return {448, 726}; }

public slots:
    /// Appends the effect that the action's text names, if any.
    void addPostProcess(QAction* action);

private:
    void addBlade(const ovra::PostProcessPtr& effect);

    QVBoxLayout* blades = nullptr;
    ovra::PostProcessChainPtr chain;
};
