#pragma once

#include <QProxyStyle>

/// The "fusion" style, with our own icons in the toolkit's message boxes and file dialogs.
class EditorStyle : public QProxyStyle
{
public:
    EditorStyle() : QProxyStyle("fusion") {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
};
