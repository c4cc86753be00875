#pragma once

// How the editor comes up. main runs it all; tests run the steps they need.

#include "core/result.h"

class MainWindow;

/// To be called before the application object is made.
void prepareToolkit();

/// Gives the application its name, icon, font, style and palette, and makes its data folder.
void setUpApplication();

/// Fails when the editor can't run here: without OpenGL 3.2 or without its `app` folder.
Status checkRequirements();

/// Shows the window on the worlds desktop, with the viewport ready for a world.
void bringUp(MainWindow& window);

/// Runs the window's events until it closes or the user quits, and returns the process's exit
/// code. A window that is gone already, closed while it came up, ends it at once.
int runUntilClosed(const MainWindow& window);

/// Runs the editor from the splash to its end, and returns the process's exit code.
int runEditor();
