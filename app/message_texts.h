#pragma once

#include <QString>

// Texts that more than one window shows, written once.

// An error box's text when memory ran out during a command.
inline const QString kOutOfMemoryText = QStringLiteral("メモリが足りません");
// The start button while idle, and while a command that can be stopped runs.
inline const QString kStartText = QStringLiteral("開始");
inline const QString kCancelText = QStringLiteral("中止");
// The message panel after 中止, until the command has stopped.
inline const QString kCancellingText = QStringLiteral("中止しています・・・");
// The message panel while the runs are done and their results are being summed up.
inline const QString kComputingText = QStringLiteral("結果を集計中・・・");
// The message panel during and after an export of a list or a chart.
inline const QString kExportingText = QStringLiteral("エクスポート中・・・");
inline const QString kExportedText = QStringLiteral("エクスポート完了");
inline const QString kExportFailedText = QStringLiteral("エラーによりエクスポートを中断しました。");
inline const QString kExportCancelledText = QStringLiteral("エクスポートを中止しました。");
