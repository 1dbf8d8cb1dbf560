#pragma once
// Desktop notifications of the line: which events of the samples and of the pipe deserve one,
// their texts, and the rule that keeps a flapping server or line from flooding the desktop.
#include "config/extra_settings.h"
#include "pipe/server_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class NoticeKind {
    connectionUp,
    connectionEnded,   // a normal clearing
    connectionFailed,  // any other end, a dial that never came up among them
    serverLost,
    serverBack,
    costWarning,
    costLimitReached,
};
inline constexpr std::size_t kNoticeKindCount = 7;

struct Notice {
    NoticeKind kind{};
    std::string summary;  // UTF-8
    std::string body;     // UTF-8
    bool operator==(const Notice&) const = default;
};

// The CAPI reason of a normal clearing; an end with 0 (no reason given) is taken as normal too.
inline constexpr std::int32_t kCapiNormalClearing = 0x3490;

// The text shown for a CAPI code (as the connection list shows it).
using CapiTextOf = std::function<std::string(std::int32_t code)>;

// The notices of one channel between two samples that the server both answered: a connection
// that came up, and one that ended (a call that ended and another that began between two polls
// give both).
std::vector<Notice> ChannelNotices(const ChannelStatus& previous, const ChannelStatus& current,
                                   const CapiTextOf& capiText);

// Whether the user wants to be told of this kind; the cost notices come with the limit itself.
bool NoticeSwitchedOn(const ExtraSettings& extras, NoticeKind kind);

// At most one notice of a kind a minute; the others are dropped.
class NoticeGate {
public:
    static constexpr std::int32_t kMinimumSpacingSeconds = 60;
    // True (and the kind counted as shown at now) when the notice may be shown.
    bool Pass(NoticeKind kind, std::int32_t now);

private:
    std::array<std::optional<std::int32_t>, kNoticeKindCount> shownAt_{};
};
