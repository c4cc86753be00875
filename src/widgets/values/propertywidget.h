#pragma once

#include "animation/property.h"

#include <QWidget>

class HFloatSliderWidget;

/// A column of rows, one for each engine property that can be edited (vectors can't). An edit is
/// written straight into the property and then reported to the listener. Each row shares the
/// ownership of its property.
class PropertyWidget : public QWidget, public ovra::PropertyListener
{
    Q_OBJECT

public:
    explicit PropertyWidget(QWidget* parent = nullptr);

    /// The listener must outlive the rows. It may be null.
    void setListener(ovra::PropertyListener* newListener) { listener = newListener; }
    /// The listener makes each texture a texture shared by its file, as a material does.
    void setSharesTextures(bool shares) { sharesTextures = shares; }
    /// Appends the rows. Showing the values alters none of them, and reports nothing.
    void setProperties(ovra::PropertyList list);
    /// Shows the present values of the int and float properties, and reports nothing.
    void refreshNumbers();
    /// Lets the rows show and edit another list's properties, if the list has the same rows: the
    /// same types, names and labels in the same order. Reports nothing, and is false otherwise.
    bool rebind(const ovra::PropertyList& list);
    /// The list last given, those without a row included, and those added since.
    const ovra::PropertyList& getProperties() const { return properties; }
    /// The height of the rows, with a gap for each property.
    int getHeight() const;

    // Each appends the row of one more property.
    void addBoolProperty(const QSharedPointer<ovra::BoolProperty>& property);
    void addIntProperty(const QSharedPointer<ovra::IntProperty>& property);
    void addFloatProperty(const QSharedPointer<ovra::FloatProperty>& property);
    void addColorProperty(const QSharedPointer<ovra::ColorProperty>& property);
    void addTextureProperty(const QSharedPointer<ovra::TextureProperty>& property);
    void addFileProperty(const QSharedPointer<ovra::FileProperty>& property);

signals:
    // Another widget's listener may be this one, which passes the calls on as signals.
    void onPropertyChanged(ovra::Property* property) override;
    void onPropertyChangeStart(ovra::Property* property) override;
    void onPropertyChangeEnd(ovra::Property* property) override;

private:
    struct Row
    {
        QWidget* widget;
        ovra::PropertyPtr property;
    };

    template <typename RowWidget>
    RowWidget* addRow(const ovra::PropertyPtr& property);
    /// A slot that stores its argument in the row's present property and tells the listener.
    template <typename P>
    auto editHandler(int row);
    void trackNumber(HFloatSliderWidget* widget, int row);
    /// Shows the row's property without reporting it.
    void showValue(const Row& row);

    ovra::PropertyList properties;
    QVector<Row> rows;
    QVector<int> numberRows;
    ovra::PropertyListener* listener = nullptr;
    int contentHeight = 0;
    bool sharesTextures = false;
};
