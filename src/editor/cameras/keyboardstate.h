#pragma once

#include <QHash>

/// The keys that are held in the viewport, by Qt key code. For the GUI thread only.
class KeyboardState
{
public:
    KeyboardState() = delete;

    static bool isKeyDown(int key) { return keyStates.value(key); }
    static bool isKeyUp(int key) { return !isKeyDown(key); }
    static void reset() { keyStates.clear(); }

    static inline QHash<int, bool> keyStates;
};
