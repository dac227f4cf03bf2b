#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class CommandRunner;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QMenu;
class QPoint;
class QSplitter;
class QVBoxLayout;
class QWidget;

// What the windows that show results build alike: the client area, the splitter of the results,
// the message panel, the file menu's chart items and a chart's context menu.

// The window's client area ("ClientArea"), set as its central widget: a vertical layout with
// the usual margins.
QVBoxLayout* NewClientArea(QMainWindow* window);

// A vertical splitter ("ResultsSplitter") whose parts cannot be collapsed.
QSplitter* NewResultsSplitter();

// The label that fills the status bar ("MessagePanel"), saying what the window's command
// runner says.
QLabel* NewMessagePanel(QMainWindow* window, const CommandRunner& runner);

// The file type every export of a results window's tables offers.
inline const QString kTsvFilter = QStringLiteral("タブ区切りテキスト (*.tsv)");

// The window's file menu ("ファイル(&F)", named "FileMenu"), and an item of a menu, named `name`,
// that calls `command`.
QMenu* NewFileMenu(QMainWindow* window);
QAction* AddMenuItem(
    QMenu* menu, const QString& text, const char* name, const std::function<void()>& command);

// The end of a results window's file menu: "グラフを画像として保存(&G)" with an item per chart
// (`items`, named "ExportChartMenu<i>", calling exportChart(i)), a separator and "閉じる(&C)". The
// chart items, in order.
std::vector<QAction*> AddChartMenuItems(QMenu* file, QWidget* window,
    std::span<const char* const> items, const std::function<void(std::size_t chart)>& exportChart);

// A caption and its box, in a row.
void AddLabelled(QHBoxLayout* row, const QString& caption, QWidget* box);

// A combo box named `name` as wide as its widest item.
QComboBox* NewComboBox(const char* name);

// A page of charts: the row of boxes that choose what they show (if any), above the charts.
QWidget* NewChartPage(QHBoxLayout* boxes, std::initializer_list<QWidget*> charts);

// A chart's context menu: its export command, at a global screen position. The menu is the
// window's child until it closes.
void PopUpChartMenu(QWidget* window, QAction* exportAction, const QPoint& globalPosition);
