#include "monitor/list_layout.h"

#include "monitor/left_pane_fit.h"

#include <vector>

// The left pane holds the icon and the name.
constexpr std::size_t kLeftPaneColumns = 2;

ListLayout::ListLayout(Settings& settings, ListLayoutDisplay& display)
    : settings_(settings), display_(display), hidden_(InitialHiddenColumns())
{
}

void ListLayout::Initialise()
{
    fitOnActivate_ = true;
    display_.SetTitlesShown((settings_.columns & kColumnTitlesBit) != 0);
}

void ListLayout::ApplyColumnMask()
{
    hidden_ = ::ApplyColumnMask(settings_.columns, hidden_);
    display_.SetHiddenColumns(hidden_);
}

void ListLayout::ToggleColumn(ColumnMask bit)
{
    settings_.columns = ToggleColumnBit(settings_.columns, bit);
    ApplyColumnMask();
}

void ListLayout::ToggleColumnTitles()
{
    const bool shown = !display_.TitlesShown();
    display_.SetTitlesShown(shown);
    settings_.columns = WithTitlesShown(settings_.columns, shown);
}

bool ListLayout::FitLeftPane(std::size_t columnCount)
{
    std::vector<int> widths;
    widths.reserve(columnCount);
    for (std::size_t column = 0; column < columnCount; ++column)
        widths.push_back(display_.ColumnDataWidth(column));
    display_.SetSplitPosition(LeftPaneSplitPosition(widths, display_.AverageCharWidth()));
    return true;
}

void ListLayout::RowsReplaced()
{
    // The left pane follows the names until the user has placed the split bar himself.
    if (!display_.SplitMovedByUser())
        FitLeftPane(kLeftPaneColumns);
}

void ListLayout::Activated(bool active)
{
    if (!fitOnActivate_)
        return;
    if (active)
        FitLeftPane(kLeftPaneColumns);
    else
        fitOnActivate_ = false;
}
