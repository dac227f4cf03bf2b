/*
 * Builds a report list. NewView makes either a flat QTreeView or an OwnerDataListView, and the
 * constructor hangs a TextTableModel and the list itself on that view. Show and Clear pass the
 * table to the model, and the column-width methods measure headers and given texts in the view's
 * fonts. Copy turns the selection into row ranges and puts their text on the clipboard. Export
 * writes a file through the host's command runner. The event filter and the context menu route
 * Ctrl+C, select-all and save to these methods.
 */
#include "app/report_list.h"

#include "app/command_runner.h"
#include "app/export_files.h"
#include "app/message_texts.h"
#include "app/owner_data_list_view.h"
#include "app/qt_text.h"
#include "app/report_header.h"
#include "app/text_table_model.h"
#include "results/number_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace {

const QString kSaveItemText = QStringLiteral("ファイルに保存(&S)...");

// An item's text as a sentence names it: "試行一覧を保存" for "試行一覧を保存(&R)...".
QString PlainItemText(QString text)
{
    // This removes a mnemonic, which is an ampersand and one character in parentheses, and then
    // the ellipsis. For example, "ファイルに保存(&S)..." becomes "ファイルに保存".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QStringLiteral("..."));
    return text;
}

QAbstractItemView* NewView(ReportList::Length length, QWidget* parent)
{
    if (length == ReportList::Length::kAnyLength)
        return new OwnerDataListView(parent);
    // A short list uses a tree view with nothing to expand. It has no root decoration, uniform row
    // heights, whole-row extended selection, no editing and scrolling by pixels.
    auto* view = new QTreeView(parent);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setWordWrap(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    return view;
}

} // namespace

ReportListHost::ReportListHost(Dialogs& dialogsToUse, CommandRunner& runnerToUse)
    : dialogs(dialogsToUse)
    , runner(runnerToUse)
{
    // The first filter is CSV and the second is TSV, which matches Export's choice of CSV for type
    // 0.
    exportDialog.filters
        = { QStringLiteral("CSVファイル (*.csv)"), QStringLiteral("タブ区切りテキスト (*.txt)") };
}

ReportList::ReportList(Length length, std::span<const ListColumn> columns, QString exportNameToUse,
    ReportListHost& hostToUse, QWidget* parent)
    : host(hostToUse)
    , exportName(std::move(exportNameToUse))
    , view(NewView(length, parent))
    , model(new TextTableModel(columns, view))
{
    // The list goes with its view, and the model with them.
    setParent(view);
    // The model is set before the header is set up, because the header's sections come from the
    // model's columns.
    view->setModel(model);
    SetUpReportHeader(Header(), model->Columns());
    // Ctrl+C copies the selected rows; the view's own copy of one cell is replaced.
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &ReportList::ShowMenu);
}

QHeaderView* ReportList::Header() const
{
    // NewView makes only these two kinds of view, so any view that is not the owner-data list is a
    // QTreeView.
    if (auto* list = qobject_cast<OwnerDataListView*>(view))
        return list->Header();
    return static_cast<QTreeView*>(view)->header();
}

void ReportList::Show(TextTable table) { model->SetTable(std::move(table)); }

void ReportList::Clear() { model->Clear(); }

const TextTable& ReportList::Table() const { return model->Table(); }

int ReportList::TextWidth(
    std::size_t column, const std::vector<std::vector<std::string>>& widestTexts) const
{
    const QFontMetrics cells = view->fontMetrics();
    const QFontMetrics headers = Header()->fontMetrics();
    // The item's text margins on both sides, and a few pixels so that nothing is cut off.
    const int margin
        = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 6;
    // The width starts from the header text and grows to the widest given text; a column with no
    // entry in widestTexts fits only its header. For example, a 40-pixel header with a focus-frame
    // margin of 2 gives 40 + 2×3 + 6 = 52.
    int width = headers.horizontalAdvance(FromStd(model->Columns()[column].header)) + margin;
    if (column < widestTexts.size()) {
        for (const std::string& text : widestTexts[column])
            width = std::max(width, cells.horizontalAdvance(FromStd(text)) + margin);
    }
    return width;
}

void ReportList::FitColumns(const std::vector<std::vector<std::string>>& widestTexts)
{
    QHeaderView* header = Header();
    for (std::size_t c = 0; c < model->Columns().size(); ++c) {
        const int width = TextWidth(c, widestTexts);
        const int section = static_cast<int>(c);
        // This only ever widens, so a column the user dragged wider keeps its width.
        if (width > header->sectionSize(section))
            header->resizeSection(section, width);
    }
}

void ReportList::SizeColumnsToText(const std::vector<std::vector<std::string>>& widestTexts)
{
    QHeaderView* header = Header();
    for (std::size_t c = 0; c < model->Columns().size(); ++c)
        header->resizeSection(static_cast<int>(c), TextWidth(c, widestTexts));
}

int ReportList::ColumnsWidth() const
{
    const QHeaderView* header = Header();
    // The width is both sides of the frame plus every header section.
    int width = 2 * view->frameWidth();
    for (int c = 0; c < header->count(); ++c)
        width += header->sectionSize(c);
    return width;
}

void ReportList::Copy()
{
    // Each selection range becomes the half-open rows top to bottom + 1. For example, rows 1–2 and
    // row 9 become {1,3} and {9,10}.
    std::vector<RowRange> ranges;
    for (const QItemSelectionRange& range : view->selectionModel()->selection())
        ranges.push_back({ static_cast<std::size_t>(range.top()),
            static_cast<std::size_t>(range.bottom()) + 1 });
    const TextTable& table = Table();
    ranges = NormalizeRows(std::move(ranges), table.rowCount);
    // If no range remains, the clipboard keeps what it held.
    if (ranges.empty())
        return;
    // A selection of millions of rows would make a text of gigabytes: it goes to a file.
    if (CountRows(ranges) > kMaxCopyRows) {
        // The notice names the window's own export command if one was set, otherwise the default
        // save item, written as a sentence would name it.
        const QString save = PlainItemText(exportAction ? exportAction->text() : kSaveItemText);
        host.dialogs.ShowNotice(Window(),
            QStringLiteral("コピーできるのは%1行までです。多くの行は「%2」で保存してください。")
                .arg(FromStd(GroupedIntegerText(static_cast<std::int64_t>(kMaxCopyRows))), save));
        return;
    }
    QApplication::clipboard()->setText(FromStd(TableText(table, ranges)));
}

void ReportList::SelectAll() { view->selectAll(); }

void ReportList::Export()
{
    // A busy runner gets a beep, and no dialog opens.
    if (host.runner.IsBusy()) {
        QApplication::beep();
        return;
    }
    ExportDialogState& state = host.exportDialog;
    // The name is proposed from the window's shared dialog state, so the dialog reopens in the
    // folder of the window's last export.
    state.fileName = ProposedExportName(state, exportName);
    if (!host.dialogs.RunExportDialog(Window(), state))
        return;
    // On a refusal, its text is shown as a message and no job starts.
    if (const std::optional<QString> refusal = PipeRefusal(state.fileName)) {
        host.runner.ShowMessage(*refusal);
        return;
    }
    // Type 0 is CSV, and every other type is TSV.
    const TableFormat format = ChosenExportType(state) == 0 ? TableFormat::kCsv : TableFormat::kTsv;
    // The job captures its own copy of the table, the encoded path and the format, so later Show
    // or Clear calls do not change what is written. The result handler turns each of the three
    // outcomes into a runner message.
    host.runner.Start(
        { kExportingText, kExportFailedText, true, {}, {} },
        [table = Table(), path = PathToStd(state.fileName), format](
            JobControl& control) { return WriteTableFile(path, table, format, &control.Run()); },
        [this](const TableFileResult& result) {
            switch (result.status) {
            case TableFileResult::Status::kWritten:
                host.runner.ShowMessage(kExportedText);
                break;
            case TableFileResult::Status::kCancelled:
                host.runner.ShowMessage(kExportCancelledText);
                break;
            case TableFileResult::Status::kFailed:
                host.runner.ShowMessage(FromStd(result.message));
                break;
            }
        });
}

void ReportList::SetMenuItems(std::function<void(QMenu& menu, const QModelIndex& at)> addItems)
{
    menuItems = std::move(addItems);
}

void ReportList::SetExportAction(QAction* action) { exportAction = action; }

bool ReportList::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the view that match Copy are taken. Returning true stops the view's own
    // single-cell copy, and every other event passes on.
    if (watched == view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        Copy();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ReportList::ShowMenu(const QPoint& position)
{
    // Shown without waiting for it, so that nothing blocks on the menu.
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("ListMenu"));
    // The menu deletes itself once it is closed, and as the view's child it also goes away with
    // the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QStringLiteral("コピー(&C)"), this, &ReportList::Copy);
    copy->setShortcut(QKeySequence::Copy);
    // Copy is offered only when something is selected.
    copy->setEnabled(view->selectionModel()->hasSelection());
    QAction* all = menu->addAction(QStringLiteral("すべて選択(&A)"), this, &ReportList::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu->addSeparator();
    // The window's items go after the separator. They get the index under the click, which is
    // invalid below the last row.
    if (menuItems)
        menuItems(*menu, view->indexAt(position));
    // A window's own export command takes the place of the default save item. The default item is
    // disabled while the runner is busy.
    if (exportAction != nullptr) {
        menu->addAction(exportAction);
    } else {
        QAction* save = menu->addAction(kSaveItemText, this, &ReportList::Export);
        save->setEnabled(!host.runner.IsBusy());
    }
    // The request gives a position in viewport coordinates, but popup needs global ones.
    menu->popup(view->viewport()->mapToGlobal(position));
}

QWidget* ReportList::Window() const { return view->window(); }
