#pragma once
// The call log's records as a Qt table (one column a field of the file), and the proxy that
// filters them by user and days and sorts numbers as numbers.
#include "calllog/call_log_table.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

class CallLogModel : public QAbstractTableModel {
public:
    static constexpr int kSortRole = Qt::UserRole;

    explicit CallLogModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void Reset(std::vector<CallLogEntry> entries);
    void Append(std::vector<CallLogEntry> entries);
    const std::vector<CallLogEntry>& Entries() const { return entries_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<CallLogEntry> entries_;
};

class CallLogFilterModel : public QSortFilterProxyModel {
public:
    explicit CallLogFilterModel(CallLogModel* source, QObject* parent = nullptr);
    void SetFilter(CallLogFilter filter);
    const CallLogFilter& Filter() const { return filter_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    CallLogFilter filter_;
};
