/*
 * Builds the headset on first use and replaces it in place, so pointers stay valid.
 */
#include "vr/vrmanager.h"

#include "vr/vrheadset.h"

namespace ovra {

VrHeadset* VrManager::getDefaultHeadset()
{
    static VrHeadset headset;
    return &headset;
}

void VrManager::setRuntime(std::shared_ptr<VrRuntime> runtime)
{
    *getDefaultHeadset() = VrHeadset(std::move(runtime));
}

} // namespace ovra
