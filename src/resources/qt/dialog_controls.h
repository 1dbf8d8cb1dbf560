#pragma once
// One Qt widget for one template control, styled as its template says; geometry and tab order
// are the dialog builder's.
#include "resources/dialog_templates.h"

class QWidget;

QWidget* CreateDialogControl(const DialogControl& control, QWidget* parent);
