#pragma once

#include <QAbstractItemModel>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <string_view>

// What the tests of the windows that show results read off them.

// A core text (UTF-8) as Qt's.
inline QString Utf8Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every cell a list shows, row by row.
inline QList<QStringList> ShownCells(const QAbstractItemModel& model)
{
    QList<QStringList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.push_back(model.index(r, c).data().toString());
        rows.push_back(row);
    }
    return rows;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
