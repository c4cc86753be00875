#pragma once

#include "vr/vrruntime.h"

namespace ovra {

/// One hand's controller, as the headset's last beginFrame found it.
class VrTouchController
{
public:
    explicit VrTouchController(int hand) : hand(hand) {}

    // Each takes a mask of VrButton bits, and counts it as down while any of them is.
    bool isButtonDown(unsigned button) const { return inputState.buttons & button; }
    bool isButtonUp(unsigned button) const { return !isButtonDown(button); }
    /// In the one frame in which it went down.
    bool isButtonPressed(unsigned button) const { return !wasDown(button) && isButtonDown(button); }
    /// In the one frame in which it came up.
    bool isButtonReleased(unsigned button) const { return wasDown(button) && isButtonUp(button); }

    QVector2D getThumbstick() const { return inputState.thumbstick; }
    float getIndexTrigger() const { return inputState.indexTrigger; }
    float getHandTrigger() const { return inputState.handTrigger; }

    bool isConnected() const { return connected; }
    void setConnected(bool isConnected) { connected = isConnected; }
    void setHand(int newHand) { hand = newHand; }

    /// Reads a new frame's input. When that fails, the controls stay as they were.
    void update(VrRuntime& runtime);

private:
    bool wasDown(unsigned button) const { return previousInputState.buttons & button; }

    VrInputState inputState;
    VrInputState previousInputState;
    int hand;
    bool connected = false;
};

} // namespace ovra
