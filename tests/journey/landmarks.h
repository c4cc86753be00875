#pragma once

#include <QImage>
#include <QMap>

/// A control: where it is on the screen, and what it looks like when it is ready for a click.
struct Landmark
{
    QRect area;
    QImage look;
};

/// The way around the program's window. It is learnt from a window of the same class on the same
/// screen, so it holds for any layout and font, and the program needs no hook for tests.
struct Landmarks
{
    /// Opens that window, in this process's own home, and closes it again.
    static Landmarks survey();

    // The desktop
    Landmark createWorld;
    Landmark importWorld;
    Landmark createSample;
    QMap<QString, Landmark> samples;
    QRect firstTile;
    Landmark playTile;

    // The editor
    Landmark fileMenu;
    Landmark exportEntry;
    Landmark closeEntry;
    Landmark cube;
    Landmark materialsTab;
    Landmark grass;
    Landmark timelineTab;
    Landmark insertKeyframe;
    Landmark positionEntry;
    QPoint rulerAtThreeSeconds;
    Landmark playScene;
    Landmark stopScene;
    QRect editorView;

    // The player
    Landmark pause;
    QRect playerView;
};
