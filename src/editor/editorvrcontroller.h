#pragma once

#include "editor/cameras/cameracontrollerbase.h"
#include "render/renderitem.h"

#include <array>

namespace ovra {
class VrHeadset;
struct RayHit;
} // namespace ovra

/// Moves the camera while the headset is worn, by the keys or the left hand's thumbstick. It shows
/// both hands with a pointer beam each, and the left trigger carries the node under that beam.
class EditorVrController : public CameraControllerBase
{
public:
    /// Lets go of a carried node.
    void setScene(const ovra::ScenePtr& newScene);
    /// Needs a scene and the viewport's context. It places the hands and beams of the frame.
    void update(float dt) override;
    /// Adds the hands and beams to the render list, once the scene's update has begun the frame.
    void submitRenderItems();

    /// Finds the nearest pickable mesh along a hand's -Z axis.
    bool doBeamPicking(const QMatrix4x4& handMatrix, ovra::RayHit& hit) const;

private:
    struct Hand
    {
        ovra::RenderItem controllerItem;
        ovra::RenderItem beamItem;
    };

    void loadHands();
    void walk(ovra::VrHeadset& headset, float dt);
    /// Places a hand and its beam, and returns the node that it points at, if any.
    ovra::SceneNodePtr point(const ovra::VrHeadset& headset, int hand);
    void carry(float trigger, const ovra::SceneNodePtr& pointedAt);

    /// Empty until the headset is first worn: their models would be a large part of starting up.
    std::array<Hand, 2> hands;
    // Which of them the last update placed.
    bool showsHands = false;
    bool showsBeams = false;
    ovra::ScenePtr scene;
    ovra::SceneNodePtr grabbedNode;
    /// The carried node's world transform, relative to the left hand.
    QMatrix4x4 grabOffset;
};
