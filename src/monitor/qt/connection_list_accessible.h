#pragma once
// The connection list as assistive technology sees it: one table of the rows with the columns on
// the screen, in the order shown (the left pane's, then the right pane's), each cell reading what
// it shows. Qt's own interface of a tree view counts every column of its model, shown or hidden,
// once in each pane; here the right pane, which has the keyboard focus, is the whole table, and
// the left pane, whose columns it holds, stays out of the tree.
class ConnectionListView;
class QItemSelection;
class QModelIndex;
class QTreeView;

// Makes Qt ask for the list panes' interfaces here; once is enough for the program.
void InstallConnectionListAccessibility();

// What the panes tell assistive technology in place of QTreeView's own, which numbers the cells by
// every model column: the current cell while the list has the focus, and a change of selection.
// Nothing for the left pane, which is not in the tree.
void TellCurrentCell(QTreeView* pane, const QModelIndex& current);
void TellSelectionChanged(QTreeView* pane, const QItemSelection& selected, const QItemSelection& deselected);
// The shown columns changed: the table's cells are numbered anew.
void TellColumnsChanged(QTreeView* pane);
