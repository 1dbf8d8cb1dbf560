#pragma once
// A frame window and its client on Qt: the client fills the frame below its menu bar.
#include <QSize>

class QWidget;

// Makes client the frame's client window: the central widget of a QMainWindow, or the only item
// of a margin-free layout of any other widget. The client carries the window id FID_CLIENT.
void SetFrameClient(QWidget* frame, QWidget* client);

// WinCalcFrameRect for a frame whose client is set: the frame size whose client area is
// clientSize (the menu bar and any other frame controls added). The frame is resized to measure.
QSize CalcFrameSize(QWidget* frame, QWidget* client, const QSize& clientSize);
