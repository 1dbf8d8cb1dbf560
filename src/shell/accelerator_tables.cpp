#include "shell/resources.h"

namespace {

// The capital and the small letter are separate entries with the same command, so that the keys
// act whether or not Shift (or Caps Lock) is down.
const AcceleratorEntry kMonitorAccelerators[] = {
    {'X', true, 257}, {'x', true, 257},
    {'D', true, 260}, {'d', true, 260},
    {'H', true, 282}, {'h', true, 282},
};

const AcceleratorTable kMonitorTable{256, kMonitorAccelerators};

}  // namespace

const AcceleratorTable* FindAcceleratorTable(ResourceId id)
{
    return id == kMonitorTable.id ? &kMonitorTable : nullptr;
}
