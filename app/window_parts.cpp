/*
 * Builds the widgets that results windows share, giving each an object name so it can be found
 * with findChild. The client area, splitter, message panel and combo box are returned for the
 * caller to place. The menus are attached to the given window or menu, and each chart item
 * captures its index, so one export callback serves every chart.
 */
#include "app/window_parts.h"

#include "app/command_runner.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

QVBoxLayout* NewClientArea(QMainWindow* window)
{
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(6, 6, 6, 6);
    // setCentralWidget makes the window own the client widget, and with it the layout returned.
    window->setCentralWidget(client);
    return layout;
}

QSplitter* NewResultsSplitter()
{
    // The splitter has no parent; the layout or widget the caller adds it to takes ownership.
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("ResultsSplitter"));
    splitter->setChildrenCollapsible(false);
    return splitter;
}

QLabel* NewMessagePanel(QMainWindow* window, const CommandRunner& runner)
{
    auto* panel = new QLabel;
    panel->setObjectName(QStringLiteral("MessagePanel"));
    // Stretch 1 lets the label take the status bar's free width.
    window->statusBar()->addWidget(panel, 1);
    // The panel is the receiver, so the connection ends when the panel is destroyed.
    QObject::connect(&runner, &CommandRunner::Message, panel, &QLabel::setText);
    return panel;
}

QMenu* NewFileMenu(QMainWindow* window)
{
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    return file;
}

QAction* AddMenuItem(
    QMenu* menu, const QString& text, const char* name, const std::function<void()>& command)
{
    // The menu is the context object of the functor, so command is not called after the menu is
    // gone.
    QAction* item = menu->addAction(text, menu, command);
    item->setObjectName(QString::fromUtf8(name));
    return item;
}

std::vector<QAction*> AddChartMenuItems(QMenu* file, QWidget* window,
    std::span<const char* const> items, const std::function<void(std::size_t chart)>& exportChart)
{
    QMenu* images = file->addMenu(QStringLiteral("グラフを画像として保存(&G)"));
    std::vector<QAction*> actions;
    for (std::size_t c = 0; c < items.size(); ++c) {
        QAction* action = images->addAction(
            QString::fromUtf8(items[c]), window, [exportChart, c] { exportChart(c); });
        action->setObjectName(QStringLiteral("ExportChartMenu%1").arg(c));
        actions.push_back(action);
    }
    file->addSeparator();
    file->addAction(QStringLiteral("閉じる(&C)"), window, &QWidget::close);
    return actions;
}

void AddLabelled(QHBoxLayout* row, const QString& caption, QWidget* box)
{
    auto* label = new QLabel(caption);
    // The buddy lets the caption's mnemonic move the focus to the box.
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
}

QComboBox* NewComboBox(const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromUtf8(name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

QWidget* NewChartPage(QHBoxLayout* boxes, std::initializer_list<QWidget*> charts)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    if (boxes != nullptr) {
        // The stretch after the boxes pushes them to the left of the row.
        boxes->addStretch(1);
        layout->addLayout(boxes);
    }
    for (QWidget* chart : charts)
        layout->addWidget(chart, 1);
    return page;
}

void PopUpChartMenu(QWidget* window, QAction* exportAction, const QPoint& globalPosition)
{
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("ChartMenu"));
    // Every popup builds a new menu; deleting it when it closes keeps menus from piling up under
    // the window.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(exportAction);
    menu->popup(globalPosition);
}
