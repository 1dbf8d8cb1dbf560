#pragma once
// Everything the monitor's parts ask of its window, each part through a narrow display of its own.
// The Qt window implements them all; a test may fake only the display of the part it tries.
#include "monitor/channel_poll.h"
#include "monitor/command_dispatch.h"
#include "monitor/connection_list.h"
#include "monitor/lamp_panel.h"
#include "monitor/list_layout.h"

class MonitorView : public LampDisplay,
                    public ConnectionListDisplay,
                    public ListLayoutDisplay,
                    public CommandDisplay,
                    public PollDisplay {
};
