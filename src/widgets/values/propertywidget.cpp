/*
 * Builds a column of editor rows and ties each to a property through its index in rows. The add
 * methods show the value first and connect afterwards, so filling a row is not taken for an edit.
 * An edit runs from the row's signal through editHandler(), which writes the property and then
 * tells the listener. Since handlers look the property up by index at the time of the edit,
 * rebind() can put other properties under the same widgets without reconnecting anything. Rows are
 * only ever appended, which keeps those indices valid.
 */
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
    // Equal or crossed bounds count as having no range.
    if (property.minValue < property.maxValue)
        row->setRange(float(property.minValue), float(property.maxValue));
    else
        row->setRange(std::min(0.f, 2 * value), std::max(limit, 2 * value));
    // Must follow setRange(), which pulls the row's value into the range. setValue() doesn't, so a
    // stored value outside the range survives being shown.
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
        // Vectors get no row, so an index into rows can differ from one into the list: for a
        // float, a vector and a bool, the bool is row 1 but list entry 2.
        case PropertyType::Vec3:
            break;
        }
    }
    // addRow() has already appended the properties that have rows. Assigning the list replaces
    // those entries, so none is held twice and the vectors are included.
    properties = std::move(list);
}

void PropertyWidget::refreshNumbers()
{
    for (const int row : qAsConst(numberRows)) {
        // The cast holds because only trackNumber() fills numberRows, and it is given slider rows
        // alone.
        auto* widget = static_cast<HFloatSliderWidget*>(rows[row].widget);
        // Without this the refreshed value would come back through editHandler() and be reported
        // as an edit. The range is left as it was; a value beyond it shows at the nearest bound.
        const QSignalBlocker quiet(widget);
        widget->setValue(rows[row].property->getValue().toFloat());
    }
}

bool PropertyWidget::rebind(const PropertyList& list)
{
    // The id is compared because the widget's index was taken from it when the row was made, and
    // rebinding doesn't set it again. The type must match for the casts in showValue() and
    // editHandler() to hold.
    const auto sameRow = [](const Property& shown, const Property& other) {
        return shown.type == other.type && shown.name == other.name
               && shown.displayName == other.displayName && shown.id == other.id;
    };
    // Dropping the vectors lines the list up with rows, position by position.
    QVector<PropertyPtr> shownByRows;
    for (const PropertyPtr& property : list) {
        if (property->type != PropertyType::Vec3)
            shownByRows.append(property);
    }
    if (shownByRows.size() != rows.size())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        if (!sameRow(*rows[i].property, *shownByRows[i]))
            return false;
    }

    // Starts only once every row has matched, so a refused list leaves the widget unchanged.
    for (int i = 0; i < rows.size(); ++i) {
        // From here on the row's handlers edit the new property, and the row gives up its share in
        // the old one.
        rows[i].property = shownByRows[i];
        showValue(rows[i]);
    }
    properties = list;
    return true;
}

void PropertyWidget::showValue(const Row& row)
{
    // Keeps the row's own signals from writing the value back and reaching the listener.
    const QSignalBlocker quiet(row.widget);
    const Property& property = *row.property;
    switch (property.type) {
    case PropertyType::Bool:
        static_cast<CheckBoxWidget*>(row.widget)
            ->setValue(static_cast<const BoolProperty&>(property).value);
        break;
    case PropertyType::Int:
        // Sets the range as well as the value, since rows count as the same even if their ranges
        // differ.
        showNumber(static_cast<HFloatSliderWidget*>(row.widget),
                   static_cast<const IntProperty&>(property), defaultIntLimit);
        break;
    case PropertyType::Float:
        showNumber(static_cast<HFloatSliderWidget*>(row.widget),
                   static_cast<const FloatProperty&>(property), defaultFloatLimit);
        break;
    case PropertyType::Color: {
        auto* widget = static_cast<ColorValueWidget*>(row.widget);
        // Edits of a colour are reported by the picker inside the row, not by the row, so blocking
        // the row alone would not silence them.
        const QSignalBlocker quietPicker(widget->getPicker());
        widget->setColorValue(static_cast<const ColorProperty&>(property).value);
        break;
    }
    case PropertyType::Texture:
        static_cast<TexturePickerWidget*>(row.widget)
            ->setTexture(static_cast<const TextureProperty&>(property).value);
        break;
    case PropertyType::File: {
        auto* widget = static_cast<FilePickerWidget*>(row.widget);
        // The filter isn't part of the comparison in rebind(), so it has to be brought up to date
        // here.
        widget->filter = static_cast<const FileProperty&>(property).filter;
        widget->setFilepath(static_cast<const FileProperty&>(property).value);
        break;
    }
    case PropertyType::Vec3:
        break;
    }
}

int PropertyWidget::getHeight() const
{
    // Three rows with a minimum height of 24 and a spacing of 6 give 72 + 18 = 90.
    return contentHeight + properties.size() * layout()->spacing();
}

template <typename RowWidget>
RowWidget* PropertyWidget::addRow(const PropertyPtr& property)
{
    auto* widget = new RowWidget(this);
    widget->setLabel(property->displayName);
    widget->index = property->id;
    properties.append(property);
    // Callers rely on the new row being the last one: they pass rows.size() - 1 to their handlers
    // right after this returns.
    rows.append({widget, property});
    contentHeight += widget->minimumHeight();
    layout()->addWidget(widget);
    return widget;
}

template <typename P>
auto PropertyWidget::editHandler(int row)
{
    // Captures the index, not a reference to the Row, which would dangle once rows grows and moves
    // its elements. The argument takes the type of the property's own value, so one template
    // serves all kinds of property.
    return [this, row](const decltype(P::value)& value) {
        // The row may have been given another property since it was made.
        P& property = static_cast<P&>(*rows[row].property);
        // Written before the call, so the listener finds the new value in the property.
        property.value = value;
        if (listener)
            listener->onPropertyChanged(&property);
    };
}

void PropertyWidget::trackNumber(HFloatSliderWidget* widget, int row)
{
    // Start and end come from the slider only. A number typed into the spin box reaches the
    // listener as a plain change without them.
    numberRows.append(row);
    connect(widget, &HFloatSliderWidget::valueChangeStart, this, [this, row] {
        if (listener)
            listener->onPropertyChangeStart(rows[row].property.data());
    });
    connect(widget, &HFloatSliderWidget::valueChangeEnd, this, [this, row] {
        if (listener)
            listener->onPropertyChangeEnd(rows[row].property.data());
    });
}

void PropertyWidget::addBoolProperty(const QSharedPointer<BoolProperty>& property)
{
    auto* row = addRow<CheckBoxWidget>(property);
    row->setValue(property->value);
    connect(row, &CheckBoxWidget::valueChanged, this, editHandler<BoolProperty>(rows.size() - 1));
}

void PropertyWidget::addIntProperty(const QSharedPointer<IntProperty>& property)
{
    auto* row = addRow<HFloatSliderWidget>(property);
    row->setDecimals(0);
    showNumber(row, *property, defaultIntLimit);
    // The slider also stops between whole numbers: in 0 to 16, position 100 gives 1.6, which is
    // stored as 2.
    connect(row, &HFloatSliderWidget::valueChanged, this,
            [edit = editHandler<IntProperty>(rows.size() - 1)](float value) {
                // A widened range can reach beyond what an int holds.
                edit(qRound(std::clamp(value, -1e9f, 1e9f)));
            });
    trackNumber(row, rows.size() - 1);
}

void PropertyWidget::addFloatProperty(const QSharedPointer<FloatProperty>& property)
{
    auto* row = addRow<HFloatSliderWidget>(property);
    showNumber(row, *property, defaultFloatLimit);
    connect(row, &HFloatSliderWidget::valueChanged, this,
            editHandler<FloatProperty>(rows.size() - 1));
    trackNumber(row, rows.size() - 1);
}

void PropertyWidget::addColorProperty(const QSharedPointer<ColorProperty>& property)
{
    auto* row = addRow<ColorValueWidget>(property);
    row->setColorValue(property->value);
    // The picker emits this for each different colour browsed in its dialog, so the property
    // follows along before the dialog is closed.
    connect(row->getPicker(), &ColorPickerWidget::onColorChanged, this,
            editHandler<ColorProperty>(rows.size() - 1));
}

void PropertyWidget::addTextureProperty(const QSharedPointer<TextureProperty>& property)
{
    auto* row = addRow<TexturePickerWidget>(property);
    // Read once, as the row is made: setSharesTextures() has to be called before the rows are
    // added and doesn't alter those already there.
    row->setSharesTexture(sharesTextures);
    row->setTexture(property->value);
    connect(row, &TexturePickerWidget::valueChanged, this,
            editHandler<TextureProperty>(rows.size() - 1));
}

void PropertyWidget::addFileProperty(const QSharedPointer<FileProperty>& property)
{
    auto* row = addRow<FilePickerWidget>(property);
    row->filter = property->filter;
    row->setFilepath(property->value);
    // The row emits this only from choose(), for a picked or dropped file, so setFilepath() above
    // causes no edit.
    connect(row, &FilePickerWidget::onPathChanged, this,
            editHandler<FileProperty>(rows.size() - 1));
}
