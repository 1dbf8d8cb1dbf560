#pragma once
// The fourteen columns of the connection list, the thirteen that settings and menus reach, and
// the bit set (ColumnMask) that says which of those are visible and whether titles are shown.
#include "resources/resource_ids.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

enum class ColumnField : std::uint8_t {
    stateIcon,
    name,
    number,
    protocol,
    channelText,
    rxKB,
    txKB,
    rxPackets,
    txPackets,
    duration,
    bytesPerSecond,
    costs,
    capiText,
    autodial,
};
inline constexpr std::size_t kColumnCount = 14;

// Column attributes of the list control, kept as numbers so that a column's description reads
// the same as the container's.
namespace column_flags {
inline constexpr std::uint32_t kLeft = 0x1;
inline constexpr std::uint32_t kRight = 0x2;
inline constexpr std::uint32_t kCentre = 0x4;
inline constexpr std::uint32_t kAlignmentMask = 0x7;
inline constexpr std::uint32_t kVerticalCentre = 0x10;
inline constexpr std::uint32_t kHidden = 0x40;
inline constexpr std::uint32_t kIcon = 0x100;
inline constexpr std::uint32_t kVerticalSeparator = 0x200;
inline constexpr std::uint32_t kHorizontalSeparator = 0x400;
inline constexpr std::uint32_t kText = 0x800;
inline constexpr std::uint32_t kTime = 0x4000;
inline constexpr std::uint32_t kReadOnly = 0x8000;
inline constexpr std::uint32_t kUnsignedNumber = 0x20000;
inline constexpr std::uint32_t kTitleAtCreation = 0x10014;
}  // namespace column_flags

struct ListColumn {
    ColumnField field;
    const char* title;          // UTF-8
    std::uint32_t dataFlags;
    std::uint32_t titleFlags;
};

// The columns in creation order as they stand at creation (initial titles, creation flags).
std::span<const ListColumn, kColumnCount> CreatedColumns();

// The columns after set-up: every column with the vertical separator, titles aligned like the
// data. Titles are still the initial ones; titleStringId says which string replaces each.
std::array<ListColumn, kColumnCount> SetUpColumns();

struct ListColumnRow {
    ColumnField field;
    ResourceId titleStringId;
    std::uint32_t maskBit;
};
std::span<const ListColumnRow> ListColumnTable();

// The string that replaces a column's initial title, if a row of ListColumnTable names it.
std::optional<ResourceId> TitleStringIdFor(ColumnField field);

inline constexpr std::size_t ColumnIndex(ColumnField field) { return static_cast<std::size_t>(field); }

using ColumnMask = std::uint32_t;
inline constexpr ColumnMask kColumnTitlesBit = 0x80000000u;
inline constexpr ColumnMask kAllColumns = 0xFFFFFFFFu;

// Which columns are hidden after the mask is applied to the hidden states given: a column that a
// table row names follows that row's bit; any other column (autodial) keeps its state.
std::array<bool, kColumnCount> ApplyColumnMask(ColumnMask mask, std::array<bool, kColumnCount> hidden);

// Hidden states straight after set-up: only the autodial column.
std::array<bool, kColumnCount> InitialHiddenColumns();

inline ColumnMask ToggleColumnBit(ColumnMask mask, ColumnMask bit) { return mask ^ bit; }

// The mask after the titles were switched to titlesShown; the other bits stay as they are.
inline ColumnMask WithTitlesShown(ColumnMask mask, bool titlesShown)
{
    return titlesShown ? (mask | kColumnTitlesBit) : (mask & ~kColumnTitlesBit);
}
