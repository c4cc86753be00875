#pragma once

#include <memory>

namespace ovra {

class VrHeadset;
class VrRuntime;

/// Keeps the one headset of the process. For the GUI thread only.
class VrManager
{
public:
    /// Always the same object.
    static VrHeadset* getDefaultHeadset();

    /// Puts a runtime, or none, behind the headset, which starts afresh. The next renderer that
    /// is made with VR support opens it.
    static void setRuntime(std::shared_ptr<VrRuntime> runtime);
};

} // namespace ovra
