#pragma once

// The blades for the settings of one type of node. Given any other node, they edit nothing.

#include "core/types.h"
#include "widgets/panels/objectblade.h"

class LightPropertyWidget : public ObjectBlade<ovra::LightNode>
{
public:
    explicit LightPropertyWidget(QWidget* parent = nullptr);

    void setSceneNode(const ovra::SceneNodePtr& node);
};

class MeshPropertyWidget : public ObjectBlade<ovra::MeshNode>
{
public:
    MeshPropertyWidget();

    void setSceneNode(const ovra::SceneNodePtr& node);
};

class EmitterPropertyWidget : public ObjectBlade<ovra::ParticleSystemNode>
{
public:
    EmitterPropertyWidget();

    void setSceneNode(const ovra::SceneNodePtr& node);

private:
    using Field = float ovra::ParticleSystemNode::*;

    /// A row that sets a variance as a share of what its mean is at that moment.
    void bindRandomFactor(const QString& label, Field factor, Field mean, Field variance);
    void addChoice(const QString& label, const QStringList& items);
};
