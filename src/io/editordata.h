#pragma once

#include "core/types.h"

/// How the editor looked at a world. It is saved with the world.
struct EditorData
{
    ovra::CameraNodePtr editorCamera;
    /// Of the orbiting camera.
    float distanceFromPivot = 5;
    bool showLightWires = false;
};
