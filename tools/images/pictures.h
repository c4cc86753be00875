#pragma once

#include <QImage>

// The pictures that carry the product's identity.

QImage logo();
/// With `scale` pixels to the point.
QImage splash(int scale);
QImage donationReminder();

/// The strip at the left of dialogs, which show it unscaled.
QImage sidePanel();

/// The quiet background behind the About dialog's side panel.
QImage sidePanelBackdrop();

/// The tile of a world that has no thumbnail yet.
QImage worldPlaceholder();

/// What the desktop shows while there are no worlds.
QImage emptyDesktop();
