#pragma once

#include "editorstate.h"
#include "widgets/panels/accordianbladewidget.h"
#include "widgets/values/colorpickerwidget.h"
#include "widgets/values/hfloatsliderwidget.h"
#include "widgets/values/simplerows.h"

#include <QSharedPointer>

#include <functional>
#include <vector>

/// A blade whose rows are bound to the values of one engine object. Binding a row says, in one
/// place, how it is loaded and what its edits write. Every edit counts as an unsaved change;
/// loading is no edit.
///
/// A getter is a field of the object or a function of it. A setter is a function of the object and
/// the new value.
template <typename Object>
class ObjectBlade : public AccordianBladeWidget
{
public:
    /// Shows what something else has made of the object since it was set.
    void refreshValues() { setObject(object); }

protected:
    using AccordianBladeWidget::AccordianBladeWidget;

    /// Loads all rows from the object, and sends later edits to it. With null they go nowhere.
    void setObject(QSharedPointer<Object> newObject)
    {
        object.reset(); // The rows report what they are loaded with.
        if (newObject) {
            for (const auto& load : loaders)
                load(*newObject);
        }
        object = std::move(newObject);
    }

    Object* getObject() const { return object.data(); }

    /// Binds any row by its function that shows a value and its signal that reports one.
    template <typename Row, typename Show, typename Signal, typename Get, typename Set>
    void bind(Row* row, Show show, Signal edited, Get get, Set set)
    {
        loaders.push_back([=](Object& from) { std::invoke(show, row, std::invoke(get, from)); });
        onEdit(row, edited, set);
    }

    template <typename Sender, typename Value, typename Set>
    void onEdit(Sender* sender, void (Sender::*edited)(Value), Set set)
    {
        connect(sender, edited, this, [this, set](const Value& value) {
            if (!object)
                return;
            std::invoke(set, *object, value);
            EditorState::markChanged();
        });
    }

    template <typename Get, typename Set>
    void bindSlider(const QString& label, float min, float max, Get get, Set set)
    {
        bind(addFloatValueSlider(label, min, max), &HFloatSliderWidget::setValue,
             &HFloatSliderWidget::valueChanged, get, set);
    }
    void bindSlider(const QString& label, float min, float max, float Object::*field)
    {
        bindSlider(label, min, max, field, assign(field));
    }

    template <typename Get, typename Set>
    void bindCheckBox(const QString& label, Get get, Set set)
    {
        bind(addCheckBox(label), &CheckBoxWidget::setValue, &CheckBoxWidget::valueChanged, get,
             set);
    }
    void bindCheckBox(const QString& label, bool Object::*field)
    {
        bindCheckBox(label, field, assign(field));
    }

    template <typename Get, typename Set>
    void bindColor(const QString& label, Get get, Set set)
    {
        ColorPickerWidget* swatch = addColorPicker(label)->getPicker();
        bind(swatch, &ColorPickerWidget::setColor, &ColorPickerWidget::onColorChanged, get, set);
        onEdit(swatch, &ColorPickerWidget::onSetColor, set);
    }
    void bindColor(const QString& label, QColor Object::*field)
    {
        bindColor(label, field, assign(field));
    }

private:
    template <typename Value>
    static auto assign(Value Object::*field)
    {
        return [field](Object& target, const Value& value) { target.*field = value; };
    }

    QSharedPointer<Object> object;
    std::vector<std::function<void(Object&)>> loaders;
};
