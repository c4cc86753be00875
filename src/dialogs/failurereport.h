#pragma once

#include "core/result.h"

class QWidget;

/// Tells the user why something failed and, before that, what became of their work.
void reportFailure(QWidget* parent, const QString& title, const Failure& failure,
                   const QString& outcome = {});
