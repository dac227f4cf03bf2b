#pragma once

#include "app/dialogs.h"
#include "results/list_column.h"
#include "results/table_text.h"

#include <QObject>
#include <QString>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CommandRunner;
class QAbstractItemView;
class QAction;
class QHeaderView;
class QMenu;
class QModelIndex;
class QPoint;
class QWidget;
class TextTableModel;

// What the report lists of one window share: its dialogs, its command runner (where exports
// run) and the export dialog's state, so that an export starts in the folder and format of the
// window's last one.
struct ReportListHost
{
    ReportListHost(Dialogs& dialogsToUse, CommandRunner& runnerToUse);

    Dialogs& dialogs;
    CommandRunner& runner;
    ExportDialogState exportDialog;
};

// A report list: a list view over any TextTable, its texts built on request, whose columns
// start at their designed widths and can be dragged wider. Ctrl+C and the context menu's
// "コピー" put the selected rows with the headers on the clipboard as tab-separated text;
// "すべて選択" selects every row; "ファイルに保存" exports the whole list as CSV (with a
// byte-order mark, for spreadsheet programs) or tab-separated text through the window's command
// runner, cancellable. Every list of every window is one.
class ReportList : public QObject
{
    Q_OBJECT
public:
    // The view: a tree view for a list of up to some thousands of rows, or an owner-data list
    // that asks for the rows on screen only, for a list of any length.
    enum class Length { kShort, kAnyLength };

    // The view is made a child of `parent`; the list and its model are the view's and go with
    // it. `exportName` is the name the export proposes for its file ("PLAY情報").
    ReportList(Length length, std::span<const ListColumn> columns, QString exportName,
        ReportListHost& host, QWidget* parent);
    ~ReportList() override = default;
    ReportList(const ReportList&) = delete;
    ReportList& operator=(const ReportList&) = delete;

    QAbstractItemView* View() const { return view; }
    QHeaderView* Header() const;
    TextTableModel* Model() const { return model; }

    // Shows the table's rows (its headers are the list's columns); Clear shows none. The list
    // keeps the table, and what it holds, until the next Show or Clear.
    void Show(TextTable table);
    void Clear();
    // What the list shows, to copy or export.
    const TextTable& Table() const;
    // Widens each column that is narrower than its header or one of `widestTexts` (texts at
    // least as wide as the column's cells), never narrows one.
    void FitColumns(const std::vector<std::vector<std::string>>& widestTexts);
    // Makes each column exactly as wide as its header and `widestTexts` need, narrower or wider,
    // for a short table whose cells are all known.
    void SizeColumnsToText(const std::vector<std::vector<std::string>>& widestTexts);
    // The width the view needs to show every column: the columns and the frame.
    int ColumnsWidth() const;

    // The commands.
    void Copy();
    void SelectAll();
    void Export();

    // Items the window adds to the context menu after "すべて選択", for the row at `at` (which
    // may be invalid).
    void SetMenuItems(std::function<void(QMenu& menu, const QModelIndex& at)> addItems);
    // A window whose export writes a format of its own gives its command here: the menu offers
    // it in place of "ファイルに保存".
    void SetExportAction(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The width of a column's header or its widest text, with the item's margins.
    int TextWidth(
        std::size_t column, const std::vector<std::vector<std::string>>& widestTexts) const;
    void ShowMenu(const QPoint& position);
    QWidget* Window() const;

    ReportListHost& host;
    QString exportName;
    QAbstractItemView* view;
    TextTableModel* model;
    std::function<void(QMenu& menu, const QModelIndex& at)> menuItems;
    QAction* exportAction = nullptr;
};
