#include "widgets/values/propertywidget.h"

#include "widgets/values/colorpickerwidget.h"
#include "widgets/values/filepickerwidget.h"
#include "widgets/values/hfloatsliderwidget.h"
#include "widgets/values/simplerows.h"
#include "widgets/values/texturepickerwidget.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace ovra;

namespace {

// The upper ends for properties that set no range.
constexpr float defaultIntLimit = 16;
constexpr float defaultFloatLimit = 1;

/// Without a range of its own, the number gets one from 0 to the limit, widened to hold its value.
template <typename P>
void showNumber(HFloatSliderWidget* row, const P& property, float limit)
{
    const auto value = float(property.value);
    if (property.minValue < property.maxValue)
        row->setRange(float(property.minValue), float(property.maxValue));
    else
        row->setRange(std::min(0.f, 2 * value), std::max(limit, 2 * value));
    row->setValue(value);
}

} // namespace

PropertyWidget::PropertyWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("PropertyWidget");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(6);
}

void PropertyWidget::setProperties(PropertyList list)
{
    for (const PropertyPtr& property : qAsConst(list)) {
        switch (property->type) {
        case PropertyType::Bool:
            addBoolProperty(property.staticCast<BoolProperty>());
            break;
        case PropertyType::Int:
            addIntProperty(property.staticCast<IntProperty>());
            break;
        case PropertyType::Float:
            addFloatProperty(property.staticCast<FloatProperty>());
            break;
        case PropertyType::Color:
            addColorProperty(property.staticCast<ColorProperty>());
            break;
        case PropertyType::Texture:
            addTextureProperty(property.staticCast<TextureProperty>());
            break;
        case PropertyType::File:
            addFileProperty(property.staticCast<FileProperty>());
            break;
        case PropertyType::Vec3:
            break;
        }
    }
    properties = std::move(list);
}

void PropertyWidget::refreshNumbers()
{
    for (const auto& [row, property] : qAsConst(numberRows)) {
        const QSignalBlocker quiet(row);
        row->setValue(property->getValue().toFloat());
    }
}

int PropertyWidget::getHeight() const
{
    return contentHeight + properties.size() * layout()->spacing();
}

template <typename Row>
Row* PropertyWidget::addRow(const PropertyPtr& property)
{
    auto* row = new Row(this);
    row->setLabel(property->displayName);
    row->index = property->id;
    properties.append(property);
    contentHeight += row->minimumHeight();
    layout()->addWidget(row);
    return row;
}

template <typename P>
auto PropertyWidget::editHandler(const QSharedPointer<P>& property)
{
    return [this, property](const decltype(P::value)& value) {
        property->value = value;
        if (listener)
            listener->onPropertyChanged(property.data());
    };
}

void PropertyWidget::trackNumber(HFloatSliderWidget* row, const PropertyPtr& property)
{
    numberRows.append({row, property});
    connect(row, &HFloatSliderWidget::valueChangeStart, this, [this, property] {
        if (listener)
            listener->onPropertyChangeStart(property.data());
    });
    connect(row, &HFloatSliderWidget::valueChangeEnd, this, [this, property] {
        if (listener)
            listener->onPropertyChangeEnd(property.data());
    });
}

void PropertyWidget::addBoolProperty(const QSharedPointer<BoolProperty>& property)
{
    auto* row = addRow<CheckBoxWidget>(property);
    row->setValue(property->value);
    connect(row, &CheckBoxWidget::valueChanged, this, editHandler(property));
}

void PropertyWidget::addIntProperty(const QSharedPointer<IntProperty>& property)
{
    auto* row = addRow<HFloatSliderWidget>(property);
    row->setDecimals(0);
    showNumber(row, *property, defaultIntLimit);
    connect(row, &HFloatSliderWidget::valueChanged, this,
            [edit = editHandler(property)](float value) {
                // A widened range can reach beyond what an int holds.
                edit(qRound(std::clamp(value, -1e9f, 1e9f)));
            });
    trackNumber(row, property);
}

void PropertyWidget::addFloatProperty(const QSharedPointer<FloatProperty>& property)
{
    auto* row = addRow<HFloatSliderWidget>(property);
    showNumber(row, *property, defaultFloatLimit);
    connect(row, &HFloatSliderWidget::valueChanged, this, editHandler(property));
    trackNumber(row, property);
}

void PropertyWidget::addColorProperty(const QSharedPointer<ColorProperty>& property)
{
    auto* row = addRow<ColorValueWidget>(property);
    row->setColorValue(property->value);
    connect(row->getPicker(), &ColorPickerWidget::onColorChanged, this, editHandler(property));
}

void PropertyWidget::addTextureProperty(const QSharedPointer<TextureProperty>& property)
{
    auto* row = addRow<TexturePickerWidget>(property);
    row->setTexture(property->value);
    connect(row, &TexturePickerWidget::valueChanged, this, editHandler(property));
}

void PropertyWidget::addFileProperty(const QSharedPointer<FileProperty>& property)
{
    auto* row = addRow<FilePickerWidget>(property);
    row->filter = property->filter;
    row->setFilepath(property->value);
    connect(row, &FilePickerWidget::onPathChanged, this, editHandler(property));
}
