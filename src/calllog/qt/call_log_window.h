#pragma once
// The "Verbindungsprotokoll" window: the call log's records in a sortable table, a filter by user
// and days, totals per user and per day, the export of the chosen records, and the count of
// records that could not be written. It reads the file when it opens and follows what is
// appended while it is open.
#include "calllog/call_log_table.h"

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CallLogFilterModel;
class CallLogModel;
class HelpInstance;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;

inline constexpr int kCallLogFollowIntervalMs = 1000;

class CallLogWindow : public QWidget {
public:
    // lostRecords is a function, not a signal: the window asks it for the count it shows.
    CallLogWindow(std::string path, std::function<std::uint64_t()> lostRecords, HelpInstance* help,
                  QWidget* owner = nullptr);

    // Reads what was appended since the last look; the follow timer calls it.
    void Follow();
    // Writes the chosen records, in the order shown, to path; false when the file cannot be
    // written.
    bool ExportSelection(const QString& path);

    QTableView* Table() const { return table_; }
    QTableWidget* UserTotals() const { return userTotals_; }
    QTableWidget* DayTotals() const { return dayTotals_; }
    QComboBox* UserChoice() const { return user_; }
    QCheckBox* FromBox() const { return fromBox_; }
    QDateEdit* FromDate() const { return from_; }
    QCheckBox* ToBox() const { return toBox_; }
    QDateEdit* ToDate() const { return to_; }
    QLabel* LostLabel() const { return lost_; }
    QPushButton* ExportButton() const { return export_; }
    // The table's pop-up menu at the place given (global), else below the current cell: sorting
    // by the current column and the export, so that the keyboard does what the titles and the
    // button do for the mouse. It goes once it has closed.
    QMenu* OpenTableMenu(std::optional<QPoint> at = std::nullopt);

private:
    // The constructor's steps, in its order.
    QHBoxLayout* MakeFilterRow();
    QSplitter* MakeTableAndTotals();
    void MakeRecordTable();
    QHBoxLayout* MakeBottomRow();
    void ConnectHelp(HelpInstance* help);
    void ConnectControls();
    void StartFollowing();

    void ApplyFilter();
    void RefreshTotals();
    void RefreshUsers();
    void RefreshLost();
    void AskExport();

    std::string path_;
    std::function<std::uint64_t()> lostRecords_;
    CallLogReader reader_;
    CallLogModel* model_ = nullptr;
    CallLogFilterModel* filter_ = nullptr;
    QTableView* table_ = nullptr;
    QTableWidget* userTotals_ = nullptr;
    QTableWidget* dayTotals_ = nullptr;
    QComboBox* user_ = nullptr;
    QCheckBox* fromBox_ = nullptr;
    QDateEdit* from_ = nullptr;
    QCheckBox* toBox_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* lost_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    std::uint64_t shownLost_ = UINT64_MAX;
};
