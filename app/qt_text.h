#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

// The conversions between the core's texts and file names (UTF-8 and the system's encoding of
// file names in std::string) and Qt's strings.

inline QString FromStd(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }

// A file name chosen in a dialog, as the core's file functions open it.
inline std::string PathToStd(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A file name the core made (PathToStd's inverse), to show.
inline QString PathFromStd(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
