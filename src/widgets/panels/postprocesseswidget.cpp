/*
 * Keeps a column of blades in step with a chain of effects. Setting a chain throws the old blades
 * out and builds one per effect, while the menu appends one effect to the chain and one blade
 * below the others, without a rebuild. An edit in a blade's rows comes back through the listener
 * call, which hands the property to the effect and counts as an unsaved change.
 */
#include "widgets/panels/postprocesseswidget.h"
#include "ui_postprocesseswidget.h"

#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "postprocesses/postprocesschain.h"
#include "stylesheet.h"
#include "widgets/values/propertywidget.h"

#include <QMenu>

#include <memory>

namespace {

constexpr struct
{
    const char* text;
    const char* name;
} addableEffects[] = {
    {"Bloom", "bloom"},         {"Radial Blur", "radial_blur"},
    {"GreyScale", "greyscale"}, {"Color Overlay", "color_overlay"},
    {"SSAO", "ssao"},
};

// Gives null for a text that is not in the table, and addPostProcess() then adds nothing. "Radial
// Blur" leads to createPostProcess("radial_blur").
ovra::PostProcessPtr createEffect(const QAction& action)
{
    // Unlike text(), this is free of the ampersands that some desktops put in.
    for (const auto& effect : addableEffects) {
        if (action.iconText() == effect.text)
            return ovra::createPostProcess(effect.name);
    }
    return {};
}

} // namespace

PostProcessPropertyWidget::PostProcessPropertyWidget() : rows(addPropertyWidget())
{
    rows->setListener(this);
}

void PostProcessPropertyWidget::setPostProcess(const ovra::PostProcessPtr& newEffect)
{
    // Stored before the rows are filled, because onPropertyChanged() uses it unchecked. The effect
    // must not be null.
    effect = newEffect;
    rows->setProperties(effect->getProperties());
}

void PostProcessPropertyWidget::onPropertyChanged(ovra::Property* property)
{
    const ViewportContext context;
    effect->setProperty(property);
    EditorState::markChanged();
}

PostProcessesWidget::PostProcessesWidget(QWidget* parent) : QWidget(parent)
{
    setStyleSheet(loadStyleSheet(":/styles/panels.qss"));
    Ui::PostProcessesWidget ui;
    ui.setupUi(this);
    blades = ui.blades;

    auto* menu = new QMenu(this);
    for (const auto& effect : addableEffects)
        menu->addAction(effect.text);
    connect(menu, &QMenu::triggered, this, &PostProcessesWidget::addPostProcess);
    ui.addButton->setMenu(menu);
}

void PostProcessesWidget::setPostProcessChain(const ovra::PostProcessChainPtr& newChain)
{
    // Comes before the test for null, so a null chain leaves the dock empty.
    clearLayout();
    chain = newChain;
    if (!chain)
        return;
    for (const ovra::PostProcessPtr& effect : chain->getPostProcesses())
        addBlade(effect);
}

void PostProcessesWidget::clearLayout()
{
    // takeAt() returns null once the layout is empty, which ends the loop. A layout item does not
    // own its widget, so the blade is deleted apart from it.
    while (const std::unique_ptr<QLayoutItem> item{blades->takeAt(0)})
        delete item->widget();
}

void PostProcessesWidget::addPostProcess(QAction* action)
{
    // Without a world the chain is a placeholder, which the next world's effects replace.
    if (!chain || !EditorState::isSceneOpen)
        return;

    const ViewportContext context;
    if (const ovra::PostProcessPtr effect = createEffect(*action)) {
        chain->addPostProcess(effect);
        EditorState::markChanged();
        addBlade(effect);
    }
}

void PostProcessesWidget::addBlade(const ovra::PostProcessPtr& effect)
{
    auto* blade = new PostProcessPropertyWidget;
    blade->setPanelTitle(effect->getDisplayName());
    blade->setPostProcess(effect);
    blade->expand();
    blades->addWidget(blade);
}
