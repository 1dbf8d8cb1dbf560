#include "calllog/qt/call_log_model.h"

#include "calllog/call_log_csv.h"
#include "platform/os/ui_text.h"

#include <optional>

namespace {

// The numbers of a record, by column; others sort as text.
std::optional<std::int64_t> NumberOf(const CallLogEntry& entry, CallLogField field)
{
    switch (field) {
    case CallLogField::bChannel:
        return entry.bChannel;
    case CallLogField::seconds:
        return entry.seconds;
    case CallLogField::rxKB:
        return entry.rxKB;
    case CallLogField::txKB:
        return entry.txKB;
    case CallLogField::costs:
        return entry.costs;
    default:
        return std::nullopt;
    }
}

// "2026-12-18T20:31:05+01:00" as "2026-12-18 20:31:05": the offset is the same on every line
// but those around a change of summer time, and the file keeps it.
QString TimeForDisplay(const std::string& iso)
{
    QString text = QString::fromStdString(iso.substr(0, 19));
    if (text.size() > 10 && text[10] == QLatin1Char('T'))
        text[10] = QLatin1Char(' ');
    return text;
}

}  // namespace

void CallLogModel::Reset(std::vector<CallLogEntry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void CallLogModel::Append(std::vector<CallLogEntry> entries)
{
    if (entries.empty())
        return;
    const int first = static_cast<int>(entries_.size());
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    endInsertRows();
}

int CallLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int CallLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kCallLogFieldCount);
}

QVariant CallLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= entries_.size())
        return {};
    const CallLogEntry& entry = entries_[static_cast<std::size_t>(index.row())];
    const auto field = static_cast<CallLogField>(index.column());
    const auto number = NumberOf(entry, field);
    switch (role) {
    case Qt::DisplayRole:
        if (field == CallLogField::start || field == CallLogField::end)
            return TimeForDisplay(entry.Field(field));
        return QString::fromStdString(entry.Field(field));
    case kSortRole:
        if (number)
            return QVariant::fromValue<qlonglong>(*number);
        return QString::fromStdString(entry.Field(field));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant CallLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kCallLogFieldCount))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(
        TranslatedUiText(kCallLogTitleContext, CallLogTitles()[static_cast<std::size_t>(section)].c_str()));
}

CallLogFilterModel::CallLogFilterModel(CallLogModel* source, QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSourceModel(source);
    setSortRole(CallLogModel::kSortRole);
}

void CallLogFilterModel::SetFilter(CallLogFilter filter)
{
    filter_ = std::move(filter);
    invalidateFilter();
}

bool CallLogFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // The source is always the CallLogModel the constructor was given.
    const auto* source = static_cast<const CallLogModel*>(sourceModel());
    return Matches(source->Entries()[static_cast<std::size_t>(sourceRow)], filter_);
}
