#pragma once

#include "core/types.h"

#include <QUndoCommand>
#include <QVariant>

/// Changes one value of a material. It does nothing once the material has no such property.
class ChangeMaterialPropertyCommand : public QUndoCommand
{
public:
    ChangeMaterialPropertyCommand(const ovra::CustomMaterialPtr& material,
                                  const QString& propertyName, const QVariant& oldValue,
                                  const QVariant& newValue);

    void undo() override;
    void redo() override;

private:
    void setMaterialProperty(const QString& name, const QVariant& value);

    ovra::CustomMaterialPtr material;
    QString propertyName;
    QVariant oldValue;
    QVariant newValue;
};
