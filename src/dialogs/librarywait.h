#pragma once

#include "core/projectdatabase.h"

class QWidget;

/// How an operation of the window waits for another editor that holds the project library: the
/// window goes on painting, and after a moment a dialog says what it waits for. The user may stop
/// waiting, and the operation then fails as it does when the library is busy.
HoldWaiting waitingForOtherEditors(QWidget* window);
