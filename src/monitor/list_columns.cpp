#include "monitor/list_columns.h"

namespace {
using namespace column_flags;

constexpr std::array<ListColumn, kColumnCount> kCreatedColumns{{
    {ColumnField::stateIcon, "Status", 0x8514, kTitleAtCreation},
    {ColumnField::name, "Name", 0x8C11, kTitleAtCreation},
    {ColumnField::number, "Rufnummer", 0x8C11, kTitleAtCreation},
    {ColumnField::protocol, "Typ", 0x8C11, kTitleAtCreation},
    {ColumnField::channelText, "Kanal", 0x8C12, kTitleAtCreation},
    {ColumnField::rxKB, "RxKB", 0x28412, kTitleAtCreation},
    {ColumnField::txKB, "TxKB", 0x28412, kTitleAtCreation},
    {ColumnField::rxPackets, "RxPaket", 0x28412, kTitleAtCreation},
    {ColumnField::txPackets, "TxPaket", 0x28412, kTitleAtCreation},
    {ColumnField::duration, "Zeit", 0xC412, kTitleAtCreation},
    {ColumnField::bytesPerSecond, "Bps", 0x28412, kTitleAtCreation},
    {ColumnField::costs, "Kosten", 0x28412, kTitleAtCreation},
    {ColumnField::capiText, "Fehler", 0x8C11, kTitleAtCreation},
    {ColumnField::autodial, "Autodial", 0x28454, kTitleAtCreation},
}};

constexpr std::array<ListColumnRow, 13> kListColumnTable{{
    {ColumnField::stateIcon, string_id::kStatusTitle, 0x1},
    {ColumnField::name, string_id::kNameTitle, 0x2},
    {ColumnField::number, string_id::kNumberTitle, 0x4},
    {ColumnField::protocol, string_id::kProtocolTitle, 0x8},
    {ColumnField::channelText, string_id::kChannelTitle, 0x10},
    {ColumnField::rxKB, string_id::kRxKBTitle, 0x20},
    {ColumnField::txKB, string_id::kTxKBTitle, 0x40},
    {ColumnField::rxPackets, string_id::kRxPacketsTitle, 0x80},
    {ColumnField::txPackets, string_id::kTxPacketsTitle, 0x100},
    {ColumnField::duration, string_id::kDurationTitle, 0x200},
    {ColumnField::bytesPerSecond, string_id::kRateTitle, 0x400},
    {ColumnField::costs, string_id::kCostsTitle, 0x800},
    {ColumnField::capiText, string_id::kCapiStatusTitle, 0x1000},
}};
}  // namespace

std::span<const ListColumn, kColumnCount> CreatedColumns() { return kCreatedColumns; }

std::span<const ListColumnRow> ListColumnTable() { return kListColumnTable; }

std::array<ListColumn, kColumnCount> SetUpColumns()
{
    std::array<ListColumn, kColumnCount> columns = kCreatedColumns;
    for (ListColumn& column : columns) {
        column.dataFlags |= kVerticalSeparator;
        column.titleFlags = (column.titleFlags & ~kAlignmentMask) | (column.dataFlags & kAlignmentMask);
    }
    return columns;
}

std::optional<ResourceId> TitleStringIdFor(ColumnField field)
{
    for (const ListColumnRow& row : kListColumnTable) {
        if (row.field == field)
            return row.titleStringId;
    }
    return std::nullopt;
}

std::array<bool, kColumnCount> InitialHiddenColumns()
{
    std::array<bool, kColumnCount> hidden{};
    for (std::size_t i = 0; i < kColumnCount; ++i)
        hidden[i] = (kCreatedColumns[i].dataFlags & kHidden) != 0;
    return hidden;
}

std::array<bool, kColumnCount> ApplyColumnMask(ColumnMask mask, std::array<bool, kColumnCount> hidden)
{
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        for (const ListColumnRow& row : kListColumnTable) {
            if (row.field == kCreatedColumns[i].field)
                hidden[i] = (mask & row.maskBit) == 0;
        }
    }
    return hidden;
}
