// Copy and export of the lists and charts, and the help menu.
#include "app/export_files.h"
#include "app/help_window.h"
#include "app/links.h"
#include "app/main_form.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "app/text_table_model.h"
#include "chart/result_charts.h"
#include "results/results.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>

namespace {

const QString kExportCancelledText = QStringLiteral("エクスポートを中止しました。");

constexpr std::array<const char*, kListCount> kListFileNames { "PLAY情報", "ボーナス情報",
    "1G連情報", "小役出現率", "モード別滞在率", "RT解除情報" };
constexpr std::array<const char*, kChartCount> kChartFileNames { "スランプグラフ",
    "ボーナス間グラフ", "1G連情報グラフ", "小役出現率グラフ", "モード別滞在率グラフ",
    "RT解除情報グラフ" };

} // namespace

void TMainForm::BuildListActions()
{
    for (std::size_t i = 0; i < kListCount; ++i) {
        const auto list = static_cast<ListIndex>(i);
        QAbstractItemView* view = listViews[list];
        // Ctrl+C copies the selected rows; the view's own copy of one cell is replaced.
        view->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& position) { ShowListMenu(list, position); });
    }
    charts->SetContextMenuHandler([this](QWidget* chart, const QPoint& at) {
        ShowChartMenu(chart == Chart(kChartSlump) ? kChartSlump : kChartBonus, at);
    });
    for (std::size_t c = kChartRen; c < kChartCount; ++c) {
        QWidget* pie = Chart(static_cast<ChartIndex>(c));
        pie->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pie, &QWidget::customContextMenuRequested, this, [this, c, pie](const QPoint& at) {
            ShowChartMenu(static_cast<ChartIndex>(c), pie->mapToGlobal(at));
        });
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        for (std::size_t i = 0; i < kListCount; ++i) {
            if (watched == listViews[i]) {
                CopyList(static_cast<ListIndex>(i));
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ShowListMenu(ListIndex list, const QPoint& position)
{
    // Shown without waiting for it, so that nothing blocks on the menu.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ListMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy
        = menu->addAction(QStringLiteral("コピー(&C)"), this, [this, list] { CopyList(list); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(listViews[list]->selectionModel()->hasSelection());
    QAction* all = menu->addAction(
        QStringLiteral("すべて選択(&A)"), this, [this, list] { SelectAllRows(list); });
    all->setShortcut(QKeySequence::SelectAll);
    menu->addSeparator();
    QAction* save = menu->addAction(
        QStringLiteral("ファイルに保存(&S)..."), this, [this, list] { ExportList(list); });
    save->setEnabled(!runner->IsBusy());
    menu->popup(listViews[list]->viewport()->mapToGlobal(position));
}

void TMainForm::ShowChartMenu(ChartIndex chart, const QPoint& globalPosition)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ChartMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(
        QStringLiteral("画像として保存(&S)..."), this, [this, chart] { ExportChart(chart); });
    menu->popup(globalPosition);
}

TextTable TMainForm::ListTable(ListIndex list) const { return RunListTable(shown.display, list); }

void TMainForm::CopyList(ListIndex list)
{
    QAbstractItemView* view = listViews[list];
    std::vector<RowRange> ranges;
    for (const QItemSelectionRange& range : view->selectionModel()->selection())
        ranges.push_back({ static_cast<std::size_t>(range.top()),
            static_cast<std::size_t>(range.bottom()) + 1 });
    const TextTable table = ListTable(list);
    ranges = NormalizeRows(std::move(ranges), table.rowCount);
    if (ranges.empty())
        return;
    // A selection of millions of rows would make a text of gigabytes: it goes to a file.
    if (CountRows(ranges) > kMaxCopyRows) {
        dialogs.ShowGeneralError(this,
            QStringLiteral(
                "コピーできるのは%1行までです。多くの行は「ファイルに保存」で保存してください。")
                .arg(kMaxCopyRows));
        return;
    }
    QApplication::clipboard()->setText(FromStd(TableText(table, ranges)));
}

void TMainForm::SelectAllRows(ListIndex list) { listViews[list]->selectAll(); }

void TMainForm::ExportCurrentList()
{
    ExportList(static_cast<ListIndex>(
        std::clamp(PageControl1->currentIndex(), 0, static_cast<int>(kListCount) - 1)));
}

void TMainForm::ExportList(ListIndex list)
{
    if (runner->IsBusy()) {
        QApplication::beep();
        return;
    }
    listExport.fileName = ProposedExportName(listExport, QString::fromUtf8(kListFileNames[list]));
    if (!dialogs.RunExportDialog(this, listExport))
        return;
    const TableFormat format
        = ChosenExportType(listExport) == 0 ? TableFormat::kCsv : TableFormat::kTsv;
    runner->Start(
        BusyCommand(kExportingText, kExportFailedText, true),
        [table = ListTable(list), path = PathToStd(listExport.fileName), format](
            JobControl& control) { return WriteTableFile(path, table, format, &control.Run()); },
        [this](const TableFileResult& result) {
            switch (result.status) {
            case TableFileResult::Status::kWritten:
                SetMessage(kExportedText);
                break;
            case TableFileResult::Status::kCancelled:
                SetMessage(kExportCancelledText);
                break;
            case TableFileResult::Status::kFailed:
                SetMessage(FromStd(result.message));
                break;
            }
        });
}

void TMainForm::ExportChart(ChartIndex chart)
{
    chartExport.fileName
        = ProposedExportName(chartExport, QString::fromUtf8(kChartFileNames[chart]));
    if (!dialogs.RunExportDialog(this, chartExport))
        return;
    const bool svg = ChosenExportType(chartExport) == 1;
    if (SaveWidgetImage(Chart(chart), chartExport.fileName, svg))
        SetMessage(kExportedText);
    else
        SetMessage(
            QStringLiteral("ファイル「%1」に保存できませんでした。").arg(chartExport.fileName));
}

void TMainForm::HelpAboutMenuClick()
{
    if (aboutBox != nullptr)
        dialogs.ShowAboutBox(*aboutBox);
}

void TMainForm::HelpManMenuClick()
{
    const QString manual = FindManual(QCoreApplication::applicationDirPath());
    if (manual.isEmpty()) {
        dialogs.ShowGeneralError(
            this, QStringLiteral("取扱説明書（%1）が見つかりませんでした。").arg(kManualFileName));
        return;
    }
    if (helpWindow == nullptr)
        helpWindow = new THelpWindow(dialogs, shell, this);
    helpWindow->ShowManual(manual);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

void TMainForm::OpenBesideExecutable(const QString& fileName, const QStringList& parameters)
{
    shell.Open(QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(fileName)),
        parameters);
}

void TMainForm::JWord1Click()
{
    OpenBesideExecutable(
        kJWordInstallerFileName, kJWordInstallerParameters.split(QLatin1Char(' ')));
}

void TMainForm::N3Click() { shell.Open(QUrl(kHomePageUrl)); }

void TMainForm::N4Click() { shell.Open(QUrl(kAdPageUrl)); }
