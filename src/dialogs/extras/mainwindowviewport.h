#pragma once

#include <QMainWindow>

/// A bare main window without a parent, to put a viewport in.
class MainWindowViewPort : public QMainWindow
{
    Q_OBJECT

public:
    MainWindowViewPort() = default;
};
