/*
 * Sets up the blades for lights, meshes and emitters by tying each row to a field or a pair of
 * functions of the node type. The constructors do this once, without a node, through pointers to
 * members. setSceneNode() then only casts the node and passes it to setObject(), so the same rows
 * serve one node after another. Rows that load a file or set two fields have functions of their
 * own.
 */
#include "widgets/panels/nodepanels.h"

#include "editor/viewportcontext.h"
#include "graphics/texture2d.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "widgets/values/filepickerwidget.h"
#include "widgets/values/texturepickerwidget.h"

using ovra::LightNode;
using ovra::MeshNode;
using Emitter = ovra::ParticleSystemNode;

namespace {

void onMeshPathChanged(MeshNode& node, const QString& path)
{
    // Lives until the function returns, and so spans the loading of the mesh.
    const ViewportContext context;
    node.loadMesh(path);
}

// An emitter without a texture gives a null path.
QString billboardImage(const Emitter& emitter)
{
    return emitter.texture ? emitter.texture->source : QString();
}

void onBillboardImageChanged(Emitter& emitter, const QString& path)
{
    // A null path names no image, so the emitter keeps the texture it has.
    if (path.isNull())
        return;
    const ViewportContext context;
    emitter.texture = ovra::Texture2D::load(path);
}

} // namespace

LightPropertyWidget::LightPropertyWidget(QWidget* parent) : ObjectBlade(parent)
{
    bindColor("Color", &LightNode::lightColor);
    bindSlider("Intensity", 0, 10, &LightNode::intensity);
    bindSlider("Distance", 0, 100, &LightNode::distance);
    bindSlider("Spotlight CutOff", 0, 180, &LightNode::spotCutOff);
    bindSlider("Spotlight Softness", 0.1f, 90, &LightNode::spotCutOffSoftness);
}

void LightPropertyWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    // The cast gives null for a node of another type, and setObject() is then called with null
    // rather than skipped.
    setObject(node.dynamicCast<LightNode>());
}

MeshPropertyWidget::MeshPropertyWidget()
{
    // The arguments pair up: how the row is given a path and how it reports one, then where the
    // node's path is read and what a new one does. Writing goes through a function because the
    // mesh has to be loaded too.
    bind(addFilePicker("Mesh Path"), &FilePickerWidget::setFilepath,
         &FilePickerWidget::onPathChanged, &MeshNode::meshPath, onMeshPathChanged);
}

void MeshPropertyWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    setObject(node.dynamicCast<MeshNode>());
}

EmitterPropertyWidget::EmitterPropertyWidget()
{
    bind(addTexturePicker("Particle Image"), &TexturePickerWidget::setTexture,
         &TexturePickerWidget::valueChanged, billboardImage, onBillboardImageChanged);
    bindSlider("Emission Rate", 0, 512, &Emitter::particlesPerSecond);
    bindSlider("Lifetime", 0, 32, &Emitter::lifeLength);
    bindSlider("Particle Scale", 0, 8, &Emitter::particleScale);
    bindRandomFactor("Random Lifetime", &Emitter::lifeFactor, &Emitter::lifeLength,
                     &Emitter::lifeVariance);
    bindRandomFactor("Random Speed", &Emitter::speedFactor, &Emitter::speed,
                     &Emitter::speedVariance);
    bindRandomFactor("Random Scale", &Emitter::scaleFactor, &Emitter::particleScale,
                     &Emitter::scaleVariance);
    bindSlider("Gravity Effect", 0, 1, &Emitter::gravityComplement);
    bindSlider("Velocity", 0, 32, &Emitter::speed);
    bindCheckBox("Random Rotation", &Emitter::randomRotation);
    // This row and the two choices at the end have no counterpart in the engine.
    addCheckBox("Flip Sort Order");
    bindCheckBox("Dissipate Over Time", &Emitter::dissipate);
    bindCheckBox("Invert dissipation", &Emitter::dissipateInv);
    // Bound through a getter and a setter, where the other check boxes name a field.
    bindCheckBox("Use Additive Blending", &Emitter::getBlendMode, &Emitter::setBlendMode);
    addChoice("Col Box", {"Premultiplied Alpha", "Additive"});
    addChoice("Particle Preset",
              {"Fire", "Smoke", "Rain", "Snow", "Steady Flow", "Chaos", "Sparks"});
}

void EmitterPropertyWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    setObject(node.dynamicCast<Emitter>());
}

// The factor is stored as well as the variance, so the row can show its share again. With a mean
// of 8, a share of 0.25 gives a variance of 2. If the mean then becomes 16, the variance stays at
// 2 until this row is moved again.
void EmitterPropertyWidget::bindRandomFactor(const QString& label, Field factor, Field mean,
                                             Field variance)
{
    // The lambda is kept beyond this call, so it captures the member pointers by value.
    bindSlider(label, 0, 1, factor, [=](Emitter& emitter, float share) {
        emitter.*factor = share;
        emitter.*variance = share * emitter.*mean;
    });
}

// The row isn't bound to the emitter, so a choice made in it changes nothing there.
void EmitterPropertyWidget::addChoice(const QString& label, const QStringList& items)
{
    ComboBoxWidget* row = addComboBox(label);
    for (const QString& item : items)
        row->addItem(item);
}
