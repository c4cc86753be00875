/*
 * Runs a frame of headset control: walk moves the camera, point places a hand and its beam
 * relative to it and casts a ray, and carry makes a grabbed node follow the left hand. update has
 * to come before submitRenderItems, which hands over the items by the matrices and flags that
 * update set. Between frames a carried node is kept with its offset from the hand, and it is
 * dropped when the trigger is let go, the scene is set or the node leaves the scene.
 */
#include "editor/editorvrcontroller.h"

#include "core/paths.h"
#include "editorstate.h"
#include "graphics/mesh.h"
#include "graphics/texture2d.h"
#include "materials/defaultmaterial.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/scene.h"
#include "vr/vrheadset.h"
#include "vr/vrmanager.h"

#include <cmath>

using ovra::vrLeft;
using ovra::vrRight;

namespace {

/// In units per second. The thumbstick goes twice as fast.
constexpr float WalkingSpeed = 10.4f;
constexpr float TriggerThreshold = 0.1f;
constexpr float BeamRange = 100;
// The beam's z scale when nothing is hit, about 181.8, which is more than the range of picking.
constexpr float UnhitBeamLength = 2000.f / 11;

QString modelPath(const QString& name)
{
    return ovra::getAbsoluteAssetPath("app/content/models/" + name);
}

ovra::MaterialPtr createCasingMaterial()
{
    auto material = QSharedPointer<ovra::DefaultMaterial>::create();
    material->setDiffuseTexture(ovra::Texture2D::load(modelPath("external_controller01_col.png")));
    return material;
}

ovra::MaterialPtr createBeamMaterial()
{
    auto material = QSharedPointer<ovra::DefaultMaterial>::create();
    material->setDiffuseColor({255, 100, 100});
    return material;
}

ovra::RenderItem meshItem(const QString& model, const ovra::MaterialPtr& material)
{
    ovra::RenderItem item;
    item.type = ovra::RenderItemType::Mesh;
    item.mesh = ovra::Mesh::loadShared(modelPath(model));
    item.material = material;
    return item;
}

} // namespace

void EditorVrController::loadHands()
{
    const ovra::MaterialPtr casing = createCasingMaterial();
    const ovra::RenderItem beam = meshItem("beam.obj", createBeamMaterial());
    hands[vrLeft] = {meshItem("external_controller01_left.obj", casing), beam};
    hands[vrRight] = {meshItem("external_controller01_right.obj", casing), beam};
}

void EditorVrController::setScene(const ovra::ScenePtr& newScene)
{
    scene = newScene;
    grabbedNode.clear();
}

void EditorVrController::update(float dt)
{
    // The material is set even when a model fails to load, so loading is tried once and not again
    // in each frame.
    if (!hands[vrLeft].controllerItem.material)
        loadHands();

    ovra::VrHeadset& headset = *ovra::VrManager::getDefaultHeadset();
    // Comes first, because the hands are placed relative to the camera's new transform.
    walk(headset, dt);

    // A node taken out of the scene in mid-carry must be dropped before carry asks for its parent.
    if (grabbedNode && grabbedNode->getScene() != scene)
        grabbedNode.clear();

    showsHands = headset.getTouchController(vrLeft)->isConnected();
    if (showsHands) {
        // The argument is evaluated before carry runs, so carry already sees this frame's matrix
        // of the left hand.
        carry(headset.getTouchController(vrLeft)->getIndexTrigger(), point(headset, vrLeft));
        point(headset, vrRight);
    }
    showsBeams = headset.getTouchController(vrRight)->isConnected();
}

void EditorVrController::submitRenderItems()
{
    const auto submit = [&](ovra::RenderItem& item) {
        if (item.mesh)
            scene->geometryRenderList.add(&item);
    };
    if (showsHands) {
        for (Hand& hand : hands)
            submit(hand.controllerItem);
    }
    if (showsBeams) {
        for (Hand& hand : hands)
            submit(hand.beamItem);
    }
}

void EditorVrController::walk(ovra::VrHeadset& headset, float dt)
{
    QVector2D step = walkingKeys();
    float rise = 0;
    QQuaternion rotation = camera->rot;
    if (const auto* left = headset.getTouchController(vrLeft); left->isConnected()) {
        step += 2 * left->getThumbstick();
        // Y rises and X sinks; both together cancel out to 0.
        rise = left->isButtonDown(ovra::VrButton::Y) - left->isButtonDown(ovra::VrButton::X);
        // The camera stays unrotated while the left controller is connected, and the head alone
        // gives the direction.
        rotation = {};
    }
    // The camera carries the tracking space, so the user faces where both together point.
    const QVector3D velocity =
        levelStep(rotation * headset.getHeadRotation(), step) + QVector3D(0, rise, 0);
    placeCamera(camera->pos + velocity * WalkingSpeed * dt, rotation);
}

ovra::SceneNodePtr EditorVrController::point(const ovra::VrHeadset& headset, int hand)
{
    QMatrix4x4 matrix = camera->globalTransform;
    matrix.translate(headset.getHandPosition(hand));
    matrix.rotate(headset.getHandRotation(hand));
    hands[hand].controllerItem.worldMatrix = matrix;

    ovra::RayHit hit;
    const bool found = doBeamPicking(matrix, hit);
    // Scaled only after the casing has taken its matrix and the ray has been cast, so that just
    // the beam is stretched. A squared distance of 25 gives a scale of 5.
    matrix.scale(1, 1, found ? std::sqrt(hit.distanceFromStartSqrd) : UnhitBeamLength);
    hands[hand].beamItem.worldMatrix = matrix;
    return hit.hitNode;
}

void EditorVrController::carry(float trigger, const ovra::SceneNodePtr& pointedAt)
{
    const QMatrix4x4& hand = hands[vrLeft].controllerItem.worldMatrix;
    if (trigger < TriggerThreshold) {
        grabbedNode.clear();
    } else if (grabbedNode) {
        // The hand's matrix times the offset is the node's new world transform; the parent's
        // inverse makes it local.
        const QMatrix4x4 toParent = grabbedNode->getParent()->getGlobalTransform().inverted();
        grabbedNode->setLocalTransform(toParent * hand * grabOffset);
        EditorState::markChanged();
    } else if (pointedAt && trigger > TriggerThreshold) {
        // No fresh press is needed: a trigger that is already held grabs the first node the beam
        // reaches.
        grabbedNode = pointedAt;
        // Hand times offset equals the node's present world transform, so it doesn't jump when
        // grabbed.
        grabOffset = hand.inverted() * grabbedNode->getGlobalTransform();
    }
}

bool EditorVrController::doBeamPicking(const QMatrix4x4& handMatrix, ovra::RayHit& hit) const
{
    QList<ovra::RayHit> hits;
    scene->rayCast(handMatrix.map(QVector3D()), handMatrix.map(QVector3D(0, 0, -BeamRange)), hits);
    if (hits.isEmpty())
        return false;
    hit = *std::min_element(hits.cbegin(), hits.cend(), [](const auto& a, const auto& b) {
        return a.distanceFromStartSqrd < b.distanceFromStartSqrd;
    });
    return true;
}
