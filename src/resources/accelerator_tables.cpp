#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace {

// The capital and the small letter are separate entries with the same command, so that the keys
// act whether or not Shift (or Caps Lock) is down.
const AcceleratorEntry kMonitorAccelerators[] = {
    {'X', true, command_id::kQuit}, {'x', true, command_id::kQuit},
    {'D', true, command_id::kDial}, {'d', true, command_id::kDial},
    {'H', true, command_id::kHangUp}, {'h', true, command_id::kHangUp},
};

const AcceleratorTable kMonitorTable{menu_id::kMenuBar, kMonitorAccelerators};

}  // namespace

const AcceleratorTable* FindAcceleratorTable(ResourceId id)
{
    return id == kMonitorTable.id ? &kMonitorTable : nullptr;
}
