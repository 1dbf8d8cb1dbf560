#pragma once
// The list's columns as the settings choose them, its column titles, and the split bar between its
// two panes, which follows the widest names until the user places it himself.
#include "config/settings.h"
#include "monitor/list_columns.h"

#include <array>
#include <cstddef>

// What the layout asks of the window's list.
class ListLayoutDisplay {
public:
    virtual ~ListLayoutDisplay() = default;
    // Hides and shows columns and refreshes the column layout.
    virtual void SetHiddenColumns(const std::array<bool, kColumnCount>& hidden) = 0;
    virtual bool TitlesShown() const = 0;
    virtual void SetTitlesShown(bool shown) = 0;
    // Pixel width of the widest value of a column, and the list font's average character width.
    virtual int ColumnDataWidth(std::size_t column) const = 0;
    virtual int AverageCharWidth() const = 0;
    virtual void SetSplitPosition(int position) = 0;
    // Whether the user has moved the split bar between the panes since the window was made.
    virtual bool SplitMovedByUser() const = 0;
};

class ListLayout {
public:
    // settings.columns holds the column bits and whether the titles show; the layout changes it
    // when the user toggles them.
    ListLayout(Settings& settings, ListLayoutDisplay& display);

    // The window's set-up: the titles as saved, and the left pane fitted when it first activates.
    void Initialise();
    void ApplyColumnMask();
    void ToggleColumn(ColumnMask bit);
    void ToggleColumnTitles();
    // Places the split bar so that the left pane just holds its first columnCount columns.
    bool FitLeftPane(std::size_t columnCount);
    // New rows may be wider or narrower than the last ones.
    void RowsReplaced();
    void Activated(bool active);

    bool TitlesShown() const { return display_.TitlesShown(); }
    const std::array<bool, kColumnCount>& HiddenColumns() const { return hidden_; }
    bool FitOnActivate() const { return fitOnActivate_; }

private:
    Settings& settings_;
    ListLayoutDisplay& display_;
    std::array<bool, kColumnCount> hidden_;
    bool fitOnActivate_ = false;
};
