#pragma once
// The rows of the connection list as a Qt model: fourteen columns in creation order, texts
// converted for display, icons for the state column. The rows themselves stay with the monitor
// logic; the model only reads them.
#include "monitor/connection_record.h"
#include "monitor/list_columns.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <array>
#include <unordered_map>
#include <vector>

class ConnectionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ConnectionListModel(const std::vector<ConnectionRecord>& rows, QObject* parent = nullptr);

    // Set-up: the column descriptions (titles already replaced from the string table).
    void SetColumns(const std::array<ListColumn, kColumnCount>& columns, const std::array<QString, kColumnCount>& titles);
    void SetRowIcons(const QIcon& red, const QIcon& yellow, const QIcon& green);

    void BeginRowsReset();
    void EndRowsReset();
    void RowChanged(std::size_t row);

    std::uint32_t DataFlags(std::size_t column) const { return columns_[column].dataFlags; }
    // How a cell's text stands in it (the text alignment role's value).
    Qt::Alignment DataAlignment(std::size_t column) const;
    ColumnField Field(std::size_t column) const { return columns_[column].field; }
    // The text a cell shows.
    QString CellText(std::size_t row, std::size_t column) const { return CellText(row, columns_[column].field); }
    // Name, number and protocol come from the user list; everything else from channel samples.
    static bool IsUserEntryColumn(ColumnField field);
    // Whether a row still shows nothing but its user entry, as every row does after a rebuild.
    bool ShowsOnlyItsUserEntry(std::size_t row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct ShownTexts {
        QString name;
        QString number;
        QString protocol;
    };
    QString CellText(std::size_t row, ColumnField field) const;
    QIcon RowIconFor(RowIcon icon) const;

    const std::vector<ConnectionRecord>& rows_;
    std::vector<ShownTexts> shown_;  // the server's code page converted once per rebuild
    std::unordered_map<std::size_t, ConnectionRecord> lastShown_;  // rows refreshed since the rebuild
    std::array<ListColumn, kColumnCount> columns_;
    std::array<QString, kColumnCount> titles_;
    QIcon red_, yellow_, green_;
    QChar timeSeparator_ = QLatin1Char(':');
    bool padHours_ = false;
};

// A text from a file or a user: UTF-8 when it is valid UTF-8, else code page 850.
QString DisplayTextFromBytes(const std::string& bytes);
