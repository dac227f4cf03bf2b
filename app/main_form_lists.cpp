// Copy and export of the lists and charts, and the help menu.
#include "app/export_files.h"
#include "app/links.h"
#include "app/main_form.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "app/report_list.h"
#include "app/window_opener.h"
#include "chart/result_charts.h"
#include "results/results.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTabWidget>

namespace {

// Default names for chart export, in ChartIndex order; ExportChart passes the one at the chart's
// index to the exporter.
constexpr std::array<const char*, kChartCount> kChartFileNames { "スランプグラフ",
    "ボーナス間グラフ", "1G連情報グラフ", "小役出現率グラフ", "モード別滞在率グラフ",
    "RT解除情報グラフ" };

} // namespace

void TMainForm::BuildChartActions()
{
    // One handler serves the charts object: the slump chart opens its own menu, any other chart it
    // reports is treated as the bonus chart, and the position goes on as given.
    charts->SetContextMenuHandler([this](QWidget* chart, const QPoint& at) {
        ShowChartMenu(chart == Chart(kChartSlump) ? kChartSlump : kChartBonus, at);
    });
    // Charts from kChartRen on get their own custom context menu, each mapping its local position
    // to a global one.
    for (std::size_t c = kChartRen; c < kChartCount; ++c) {
        QWidget* pie = Chart(static_cast<ChartIndex>(c));
        pie->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pie, &QWidget::customContextMenuRequested, this, [this, c, pie](const QPoint& at) {
            ShowChartMenu(static_cast<ChartIndex>(c), pie->mapToGlobal(at));
        });
    }
}

void TMainForm::ShowChartMenu(ChartIndex chart, const QPoint& globalPosition)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ChartMenu"));
    // A new menu for each request, deleted once closed and shown without blocking.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(
        QStringLiteral("画像として保存(&S)..."), this, [this, chart] { ExportChart(chart); });
    menu->popup(globalPosition);
}

TextTable TMainForm::ListTable(ListIndex list) const { return lists[list]->Table(); }

void TMainForm::CopyList(ListIndex list) { lists[list]->Copy(); }

void TMainForm::SelectAllRows(ListIndex list) { lists[list]->SelectAll(); }

void TMainForm::ExportCurrentList()
{
    // The tab index is clamped into the list range, so -1 with no page current exports list 0.
    ExportList(static_cast<ListIndex>(
        std::clamp(PageControl1->currentIndex(), 0, static_cast<int>(kListCount) - 1)));
}

void TMainForm::ExportList(ListIndex list) { lists[list]->Export(); }

void TMainForm::ExportChart(ChartIndex chart)
{
    const QString message
        = chartExport.Export(dialogs, Chart(chart), QString::fromUtf8(kChartFileNames[chart]));
    // A null message leaves the message line as it was.
    if (!message.isNull())
        SetMessage(message);
}

void TMainForm::HelpAboutMenuClick()
{
    if (aboutBox != nullptr)
        dialogs.ShowAboutBox(*aboutBox);
}

void TMainForm::HelpManMenuClick()
{
    if (!windows->OpenManual())
        dialogs.ShowGeneralError(
            this, QStringLiteral("取扱説明書（%1）が見つかりませんでした。").arg(kManualFileName));
}

QString TMainForm::InstallerPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(kJWordInstallerFileName);
}

void TMainForm::JWord1Click()
{
    const QString installer = InstallerPath();
    // The installer is checked first, so a file that cannot run here gets its own error naming its
    // path instead of a shell failure.
    if (!CanRunProgram(installer)) {
        dialogs.ShowGeneralError(this,
            QStringLiteral("インストーラ（%1）を起動できませんでした。このシステムでは使えません。")
                .arg(installer));
        return;
    }
    // The installer's parameters are split on single spaces.
    OpenOrSay(QUrl::fromLocalFile(installer), kJWordInstallerParameters.split(QLatin1Char(' ')));
}

void TMainForm::N3Click() { OpenOrSay(QUrl(kHomePageUrl)); }

void TMainForm::N4Click() { OpenOrSay(QUrl(kAdPageUrl)); }

void TMainForm::OpenOrSay(const QUrl& target, const QStringList& parameters)
{
    if (!shell.Open(target, parameters))
        dialogs.ShowGeneralError(this, CannotOpenText(target));
}
