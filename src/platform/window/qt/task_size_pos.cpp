#include "platform/window/qt/task_size_pos.h"

#include "platform/window/qt/screen_metrics.h"

#include <optional>

namespace {

constexpr int kCascadeStep = 24;
constexpr int kCascadeLength = 10;

int g_nextSlot = 0;
struct ProposalOverride {
    int x;
    int y;
};
std::optional<ProposalOverride> g_override;

}  // namespace

PmRect QueryTaskSizePos(const QSize& windowSize)
{
    if (g_override)
        return PmRect{g_override->x, g_override->y, windowSize.width(), windowSize.height()};
    const PmRect area = QueryScreenArea(nullptr);
    const int offset = kCascadeStep * g_nextSlot;
    g_nextSlot = (g_nextSlot + 1) % kCascadeLength;
    const int top = area.y + area.cy - offset;
    return PmRect{area.x + offset, top - windowSize.height(), windowSize.width(), windowSize.height()};
}

ScopedTaskPosOverride::ScopedTaskPosOverride(int x, int y)
{
    g_override = ProposalOverride{x, y};
}

ScopedTaskPosOverride::~ScopedTaskPosOverride()
{
    g_override.reset();
}

void ResetTaskCascade()
{
    g_nextSlot = 0;
}
