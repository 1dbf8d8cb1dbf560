#include "monitor/qt/connection_list_model.h"

#include "monitor/state_words.h"
#include "pipe/capi_texts.h"
#include "platform/os/code_page.h"
#include "platform/window/qt/plain_text.h"

#include <QLocale>
#include <QStringDecoder>

#include <utility>
#include <vector>

namespace {

// A token of a reply may carry line ends (replies are split at blanks only); cells never show them.
QString FromServer(const std::string& bytes)
{
    return QString::fromStdString(Cp850ToUtf8ForDisplay(WithoutLineEnds(bytes)));
}

Qt::Alignment AlignmentOf(std::uint32_t flags)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (flags & column_flags::kCentre)
        horizontal = Qt::AlignHCenter;
    else if (flags & column_flags::kRight)
        horizontal = Qt::AlignRight;
    return horizontal | Qt::AlignVCenter;
}

// A row as the rebuild makes it: the user entry of row and nothing else.
ConnectionRecord AsNew(const ConnectionRecord& row)
{
    ConnectionRecord asNew;
    asNew.name = row.name;
    asNew.number = row.number;
    asNew.protocol = row.protocol;
    return asNew;
}

bool SameCell(const ConnectionRecord& a, const ConnectionRecord& b, ColumnField field)
{
    switch (field) {
    case ColumnField::stateIcon:
        return a.stateIcon == b.stateIcon;
    case ColumnField::name:
        return a.name == b.name;
    case ColumnField::number:
        return a.number == b.number;
    case ColumnField::protocol:
        return a.protocol == b.protocol;
    case ColumnField::channelText:
        return a.channelText == b.channelText;
    case ColumnField::rxKB:
        return a.rxKB == b.rxKB;
    case ColumnField::txKB:
        return a.txKB == b.txKB;
    case ColumnField::rxPackets:
        return a.rxPackets == b.rxPackets;
    case ColumnField::txPackets:
        return a.txPackets == b.txPackets;
    case ColumnField::duration:
        return a.duration == b.duration;
    case ColumnField::bytesPerSecond:
        return a.bytesPerSecond == b.bytesPerSecond;
    case ColumnField::costs:
        return a.costs == b.costs;
    case ColumnField::capiText:
        return a.capiText == b.capiText;
    case ColumnField::autodial:
        return a.autodial == b.autodial;
    }
    return false;
}

}  // namespace

QString DisplayTextFromBytes(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    return QString::fromStdString(Cp850ToUtf8ForDisplay(bytes));
}

ConnectionListModel::ConnectionListModel(const std::vector<ConnectionRecord>& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), columns_(SetUpColumns())
{
    for (std::size_t i = 0; i < kColumnCount; ++i)
        titles_[i] = QString::fromUtf8(columns_[i].title);
    // The duration follows the system's time format: its separator, and whether hours are padded.
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    for (QChar c : format) {
        if (!c.isLetter() && !c.isSpace()) {
            timeSeparator_ = c;
            break;
        }
    }
    padHours_ = format.contains(QLatin1String("HH")) || format.contains(QLatin1String("hh"));
}

void ConnectionListModel::SetColumns(const std::array<ListColumn, kColumnCount>& columns,
                                     const std::array<QString, kColumnCount>& titles)
{
    columns_ = columns;
    titles_ = titles;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(kColumnCount) - 1);
}

void ConnectionListModel::SetRowIcons(const QIcon& red, const QIcon& yellow, const QIcon& green)
{
    red_ = red;
    yellow_ = yellow;
    green_ = green;
}

void ConnectionListModel::BeginRowsReset() { beginResetModel(); }

void ConnectionListModel::EndRowsReset()
{
    shown_.clear();
    lastShown_.clear();
    shown_.reserve(rows_.size());
    for (const ConnectionRecord& row : rows_)
        shown_.push_back({FromServer(row.name), FromServer(row.number), FromServer(row.protocol)});
    endResetModel();
}

void ConnectionListModel::RowChanged(std::size_t row)
{
    // Only the cells that show another value are redrawn, each run of neighbours at once.
    const auto last = lastShown_.find(row);
    const ConnectionRecord& before = last != lastShown_.end() ? last->second : AsNew(rows_[row]);
    std::vector<std::pair<int, int>> runs;
    int first = -1;
    for (std::size_t column = 0; column <= kColumnCount; ++column) {
        const bool changed = column < kColumnCount && !SameCell(before, rows_[row], columns_[column].field);
        if (changed && first < 0)
            first = static_cast<int>(column);
        if (!changed && first >= 0) {
            runs.emplace_back(first, static_cast<int>(column) - 1);
            first = -1;
        }
    }
    lastShown_[row] = rows_[row];
    const int r = static_cast<int>(row);
    for (const auto& [from, to] : runs)
        Q_EMIT dataChanged(index(r, from), index(r, to));
}

bool ConnectionListModel::IsUserEntryColumn(ColumnField field)
{
    return field == ColumnField::name || field == ColumnField::number || field == ColumnField::protocol;
}

bool ConnectionListModel::ShowsOnlyItsUserEntry(std::size_t row) const { return rows_[row] == AsNew(rows_[row]); }

int ConnectionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ConnectionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kColumnCount);
}

QIcon ConnectionListModel::RowIconFor(RowIcon icon) const
{
    switch (icon) {
    case kRowIconGreen:
        return green_;
    case kRowIconYellow:
        return yellow_;
    default:
        return red_;
    }
}

QString ConnectionListModel::CellText(std::size_t row, ColumnField field) const
{
    const ConnectionRecord& r = rows_[row];
    switch (field) {
    case ColumnField::stateIcon:
        return {};
    case ColumnField::name:
        return shown_[row].name;
    case ColumnField::number:
        return shown_[row].number;
    case ColumnField::protocol:
        return shown_[row].protocol;
    case ColumnField::channelText:
        return FromServer(r.channelText);
    case ColumnField::rxKB:
        return QString::number(r.rxKB);
    case ColumnField::txKB:
        return QString::number(r.txKB);
    case ColumnField::rxPackets:
        return QString::number(r.rxPackets);
    case ColumnField::txPackets:
        return QString::number(r.txPackets);
    case ColumnField::duration:
        return QStringLiteral("%1%2%3%2%4")
            .arg(r.duration.hours, padHours_ ? 2 : 1, 10, QLatin1Char('0'))
            .arg(timeSeparator_)
            .arg(r.duration.minutes, 2, 10, QLatin1Char('0'))
            .arg(r.duration.seconds, 2, 10, QLatin1Char('0'));
    case ColumnField::bytesPerSecond:
        return QString::number(r.bytesPerSecond);
    case ColumnField::costs:
        return QString::number(r.costs);
    case ColumnField::capiText:
        return DisplayTextFromBytes(WithoutLineEnds(r.capiText));
    case ColumnField::autodial:
        return QString::number(r.autodial);
    }
    return {};
}

Qt::Alignment ConnectionListModel::DataAlignment(std::size_t column) const
{
    return AlignmentOf(columns_[column].dataFlags);
}

QVariant ConnectionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_.size() ||
        static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    const ColumnField field = columns_[column].field;
    switch (role) {
    case Qt::DisplayRole:
        return CellText(row, field);
    case Qt::DecorationRole:
        if (field == ColumnField::stateIcon)
            return RowIconFor(rows_[row].stateIcon);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(DataAlignment(column));
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // The state is shown by the icon's colour alone: in words, it is what the cell reads and
        // the icon's tool tip. Every other cell reads what it shows.
        if (field == ColumnField::stateIcon)
            return role == Qt::ToolTipRole ? PlainText(RowStateText(rows_[row]), TextPlace::toolTip)
                                           : QString::fromStdString(RowStateText(rows_[row]));
        if (role == Qt::AccessibleTextRole)
            return CellText(row, field);
        return {};
    default:
        return {};
    }
}

QVariant ConnectionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(kColumnCount))
        return {};
    const auto column = static_cast<std::size_t>(section);
    if (role == Qt::DisplayRole)
        return titles_[column];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(columns_[column].titleFlags));
    return {};
}

Qt::ItemFlags ConnectionListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}
