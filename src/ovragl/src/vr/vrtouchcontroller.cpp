/*
 * Keeps the last input before polling, so that a failed read leaves both states equal and reports
 * no press or release.
 */
#include "vr/vrtouchcontroller.h"

#include "core/logger.h"

namespace ovra {

void VrTouchController::update(VrRuntime& runtime)
{
    previousInputState = inputState;
    if (const std::optional<VrInputState> state = runtime.getInputState(hand))
        inputState = *state;
    else
        Logger::getLogger()->warn(QString("Unable to get input state of controller %1").arg(hand));
    connected = runtime.isControllerConnected(hand);
}

} // namespace ovra
