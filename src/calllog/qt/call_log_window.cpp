#include "calllog/qt/call_log_window.h"

#include "calllog/qt/call_log_model.h"
#include "platform/help/qt/help_instance.h"
#include "platform/os/atomic_file.h"
#include "platform/window/qt/plain_text.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"
#include "resources/menu_text.h"
#include "resources/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

constexpr const char* kDayFormat = "yyyy-MM-dd";

QString DurationText(std::int64_t seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QTableWidget* TotalsTable(const QString& keyTitle, QWidget* parent)
{
    auto* table = new QTableWidget(0, 6, parent);
    table->setHorizontalHeaderLabels({keyTitle, LoadQtString(string_id::kTotalsCountTitle),
                                      LoadQtString(string_id::kTotalsDurationTitle),
                                      LoadQtString(string_id::kTotalsRxKBTitle),
                                      LoadQtString(string_id::kTotalsTxKBTitle),
                                      LoadQtString(string_id::kTotalsCostsTitle)});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void FillTotals(QTableWidget* table, const std::vector<CallLogTotal>& totals)
{
    table->setRowCount(static_cast<int>(totals.size()));
    for (int row = 0; row < static_cast<int>(totals.size()); ++row) {
        const CallLogTotal& t = totals[static_cast<std::size_t>(row)];
        const QString cells[] = {QString::fromStdString(t.key), QString::number(t.count), DurationText(t.seconds),
                                 QString::number(t.rxKB),       QString::number(t.txKB),  QString::number(t.costs)};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
}

}  // namespace

CallLogWindow::CallLogWindow(std::string path, std::function<std::uint64_t()> lostRecords, HelpInstance* help,
                             QWidget* owner)
    : QWidget(owner, Qt::Window), path_(std::move(path)), lostRecords_(std::move(lostRecords))
{
    setWindowTitle(LoadQtString(string_id::kCallLogTitle));
    setObjectName(QStringLiteral("callLogWindow"));
    // Escape closes the window, as it cancels a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    QHBoxLayout* filterRow = MakeFilterRow();
    QSplitter* tableAndTotals = MakeTableAndTotals();
    QHBoxLayout* bottomRow = MakeBottomRow();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(tableAndTotals, 1);
    layout->addLayout(bottomRow);

    ConnectHelp(help);
    ConnectControls();
    StartFollowing();
    table_->resizeColumnsToContents();
    resize(1100, 560);
}

// The user choice and the two days, each switched on by its box.
QHBoxLayout* CallLogWindow::MakeFilterRow()
{
    user_ = new QComboBox(this);
    user_->addItem(LoadQtString(string_id::kCallLogAllUsers));
    user_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fromBox_ = new QCheckBox(LoadQtMnemonicString(string_id::kCallLogFromDay), this);
    from_ = new QDateEdit(QDate::currentDate(), this);
    toBox_ = new QCheckBox(LoadQtMnemonicString(string_id::kCallLogToDay), this);
    to_ = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* date : {from_, to_}) {
        date->setDisplayFormat(QString::fromLatin1(kDayFormat));
        date->setCalendarPopup(true);
        date->setEnabled(false);
    }
    auto* userLabel = new QLabel(LoadQtMnemonicString(string_id::kCallLogUserLabel), this);
    userLabel->setBuddy(user_);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(userLabel);
    filterRow->addWidget(user_);
    filterRow->addSpacing(12);
    filterRow->addWidget(fromBox_);
    filterRow->addWidget(from_);
    filterRow->addWidget(toBox_);
    filterRow->addWidget(to_);
    filterRow->addStretch();
    return filterRow;
}

// The records above, the totals per user and per day below.
QSplitter* CallLogWindow::MakeTableAndTotals()
{
    MakeRecordTable();
    auto* totals = new QTabWidget(this);
    userTotals_ = TotalsTable(LoadQtString(string_id::kTotalsUserTitle), totals);
    dayTotals_ = TotalsTable(LoadQtString(string_id::kTotalsDayTitle), totals);
    totals->addTab(userTotals_, LoadQtMnemonicString(string_id::kCallLogUserTotalsTab));
    totals->addTab(dayTotals_, LoadQtMnemonicString(string_id::kCallLogDayTotalsTab));

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(table_);
    split->addWidget(totals);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    return split;
}

// The records the filter lets through, in whole rows, sortable by any column.
void CallLogWindow::MakeRecordTable()
{
    model_ = new CallLogModel(this);
    filter_ = new CallLogFilterModel(model_, this);
    table_ = new QTableView(this);
    table_->setModel(filter_);
    table_->setAccessibleName(LoadQtString(string_id::kCallLogTableName));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // The file's order until the user picks a column: sorting then is his choice.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);
    table_->horizontalHeader()->setStretchLastSection(true);
}

// The log file's path, the count of records not written, the export and the help button.
QHBoxLayout* CallLogWindow::MakeBottomRow()
{
    lost_ = new QLabel(this);
    auto* file = new QLabel(this);
    SetPlainText(file, QString::fromStdString(path_));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    export_ = new QPushButton(LoadQtMnemonicString(string_id::kCallLogExportButton), this);
    export_->setEnabled(false);
    helpButton_ = new QPushButton(LoadQtMnemonicString(string_id::kCallLogHelpButton), this);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(file, 1);
    bottomRow->addWidget(lost_);
    bottomRow->addWidget(export_);
    bottomRow->addWidget(helpButton_);
    return bottomRow;
}

// The help button and F1 show the call log's panel.
void CallLogWindow::ConnectHelp(HelpInstance* help)
{
    const auto showHelp = [help] {
        if (help)
            help->DisplayHelp(help_panel::kCallLog);
    };
    connect(helpButton_, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);
}

// A change of the filter shows other records and totals; a selection can be exported.
void CallLogWindow::ConnectControls()
{
    connect(user_, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    for (QCheckBox* box : {fromBox_, toBox_})
        connect(box, &QCheckBox::toggled, this, [this] {
            from_->setEnabled(fromBox_->isChecked());
            to_->setEnabled(toBox_->isChecked());
            ApplyFilter();
        });
    for (QDateEdit* date : {from_, to_})
        connect(date, &QDateEdit::dateChanged, this, [this] { ApplyFilter(); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { export_->setEnabled(table_->selectionModel()->hasSelection()); });
    connect(export_, &QPushButton::clicked, this, [this] { AskExport(); });
    // The context-menu key and the right mouse button; Shift+F10 as the monitor's list has it.
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { OpenTableMenu(table_->viewport()->mapToGlobal(at)); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), table_, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] { OpenTableMenu(); });
}

// Reads the file now and then once a follow interval.
void CallLogWindow::StartFollowing()
{
    auto* timer = new QTimer(this);
    timer->setInterval(kCallLogFollowIntervalMs);
    connect(timer, &QTimer::timeout, this, [this] { Follow(); });
    timer->start();

    Follow();
}

void CallLogWindow::Follow()
{
    CallLogReader::Update update = reader_.Read(path_);
    RefreshLost();
    if (!update.restarted && update.added.empty())
        return;
    if (update.restarted)
        model_->Reset(std::move(update.added));
    else
        model_->Append(std::move(update.added));
    RefreshUsers();
    RefreshTotals();
}

void CallLogWindow::RefreshLost()
{
    const std::uint64_t lost = lostRecords_ ? lostRecords_() : 0;
    if (lost == shownLost_)
        return;
    shownLost_ = lost;
    SetPlainText(lost_, LoadQtStringFormatted(string_id::kCallLogLostRecords, static_cast<unsigned long long>(lost)));
}

// The user list offers every name of the file; the chosen one stays chosen.
void CallLogWindow::RefreshUsers()
{
    std::set<std::string> names;
    for (const CallLogEntry& entry : model_->Entries())
        names.insert(entry.Field(CallLogField::name));
    if (static_cast<std::size_t>(user_->count() - 1) == names.size())
        return;
    const QString chosen = user_->currentIndex() > 0 ? user_->currentText() : QString();
    const QSignalBlocker quiet(user_);
    while (user_->count() > 1)
        user_->removeItem(1);
    for (const std::string& name : names)
        user_->addItem(QString::fromStdString(name));
    if (!chosen.isEmpty())
        user_->setCurrentIndex(std::max(0, user_->findText(chosen)));
}

void CallLogWindow::ApplyFilter()
{
    CallLogFilter filter;
    if (user_->currentIndex() > 0)
        filter.user = user_->currentText().toStdString();
    if (fromBox_->isChecked())
        filter.fromDay = from_->date().toString(QString::fromLatin1(kDayFormat)).toStdString();
    if (toBox_->isChecked())
        filter.toDay = to_->date().toString(QString::fromLatin1(kDayFormat)).toStdString();
    filter_->SetFilter(std::move(filter));
    RefreshTotals();
}

void CallLogWindow::RefreshTotals()
{
    FillTotals(userTotals_, Totals(model_->Entries(), filter_->Filter(), TotalsBy::user));
    FillTotals(dayTotals_, Totals(model_->Entries(), filter_->Filter(), TotalsBy::day));
}

bool CallLogWindow::ExportSelection(const QString& path)
{
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<const CallLogEntry*> chosen;
    chosen.reserve(static_cast<std::size_t>(rows.size()));
    for (const QModelIndex& row : rows)
        chosen.push_back(&model_->Entries()[static_cast<std::size_t>(filter_->mapToSource(row).row())]);
    return ReplaceFileContents(path.toStdString(), ExportCsv(chosen));
}

QMenu* CallLogWindow::OpenTableMenu(std::optional<QPoint> at)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QModelIndex current = table_->currentIndex();
    const int column = std::max(0, current.column());
    const std::string title = filter_->headerData(column, Qt::Horizontal).toString().toStdString();
    for (const auto& [id, order] : {std::pair{string_id::kSortAscending, Qt::AscendingOrder},
                                    std::pair{string_id::kSortDescending, Qt::DescendingOrder}}) {
        const std::string text = LoadStringFormatted(id, title.c_str()).value_or(std::string());
        connect(menu->addAction(QString::fromStdString(MnemonicTextToQt(text))), &QAction::triggered, this,
                [this, column, order = order] { table_->sortByColumn(column, order); });
    }
    menu->addSeparator();
    QAction* exportItem = menu->addAction(export_->text());
    exportItem->setEnabled(export_->isEnabled());
    connect(exportItem, &QAction::triggered, this, [this] { AskExport(); });
    if (!at) {
        const QRect cell = table_->visualRect(current);
        at = table_->viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0));
    }
    menu->popup(*at);
    return menu;
}

void CallLogWindow::AskExport()
{
    const QString path = QFileDialog::getSaveFileName(this, LoadQtString(string_id::kCallLogExportTitle), QString(),
                                                      LoadQtString(string_id::kCallLogExportFilter));
    if (path.isEmpty())
        return;
    if (!ExportSelection(path))
        SetPlainText(lost_, LoadQtStringFormatted(string_id::kCallLogExportFailed, path.toUtf8().constData()));
}
