/*
 * Helpers for exporting: they propose a file name from the dialog's previous choice, pick the file
 * type from a typed suffix, refuse pipes, and save a widget as PNG or SVG. Each image is built
 * fully in memory and then written through WriteWholeFile, the program's common file writer, whose
 * message is returned on failure. SVG output has its font-family attributes rewritten to list the
 * family actually drawn with, then fallbacks.
 */
#include "app/export_files.h"

#include "output/output_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgGenerator>
#include <QWidget>

QString ProposedExportName(const ExportDialogState& state, const QString& name)
{
    // QStringList::value gives an empty string when filterIndex is out of range, rather than
    // failing.
    const QString file
        = name + QLatin1Char('.') + FilterSuffix(state.filters.value(state.filterIndex));
    // With no earlier file the bare name is proposed; otherwise it goes in the earlier file's
    // folder. For example, after ".../chart0.png" with a PNG filter, "ゾーン" becomes ".../ゾーン.png".
    if (state.fileName.isEmpty())
        return file;
    return QFileInfo(state.fileName).dir().filePath(file);
}

int ChosenExportType(const ExportDialogState& state)
{
    // The suffix is lowered and compared with each filter's suffix; the first match wins, and an
    // empty suffix or no match falls back to the dialog's chosen filter.
    const QString suffix = QFileInfo(state.fileName).suffix().toLower();
    for (qsizetype i = 0; i < state.filters.size(); ++i) {
        if (!suffix.isEmpty() && FilterSuffix(state.filters[i]) == suffix)
            return static_cast<int>(i);
    }
    return state.filterIndex;
}

std::optional<QString> PipeRefusal(const QString& path)
{
    if (!IsPipe(QFile::encodeName(path).toStdString()))
        return std::nullopt;
    return QStringLiteral("ファイル「%1」に保存できませんでした: パイプです。").arg(path);
}

QByteArray WithPortableFonts(
    const QByteArray& svg, const std::function<QString(const QString& family)>& drawnWith)
{
    // Static, so the pattern is compiled once; it captures the quoted family name.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (auto it = family.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringList families;
        // The drawn family comes first, then the IPA fonts as fallbacks, with empty names and
        // repeats skipped. For example, a drawn "IPAGothic" gives 'IPAGothic', 'IPAPGothic',
        // sans-serif.
        for (const QString& name : { drawnWith(match.captured(1)), QStringLiteral("IPAPGothic"),
                 QStringLiteral("IPAGothic") }) {
            const QString quoted = QLatin1Char('\'') + name + QLatin1Char('\'');
            if (!name.isEmpty() && !families.contains(quoted))
                families.push_back(quoted);
        }
        families.push_back(QStringLiteral("sans-serif"));
        // The text between matches is copied unchanged; only the attributes themselves are
        // replaced.
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += QStringLiteral("font-family=\"%1\"").arg(families.join(QStringLiteral(", ")));
        from = match.capturedEnd();
    }
    // Copies the rest after the last match, or the whole text when nothing matched.
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

std::optional<QString> SaveWidgetImage(QWidget* widget, const QString& path, bool svg)
{
    // The image is made in memory, then written as every file of the program is written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        // Size and view box use the widget's logical size, so the SVG has the dimensions of the
        // widget on screen.
        generator.setSize(widget->size());
        generator.setViewBox(QRect(QPoint(0, 0), widget->size()));
        generator.setTitle(QStringLiteral("Zoruravuv"));
        QPainter painter;
        made = painter.begin(&generator);
        if (made) {
            widget->render(&painter);
            made = painter.end();
        }
        // Fonts are rewritten after painting, on the finished SVG bytes.
        bytes = WithPortableFonts(bytes, [](const QString& name) {
            // The family Qt drew with: the window's fonts are substitutions of this system's.
            return QFontInfo(QFont(name)).family();
        });
    } else {
        // grab() renders at the device pixel ratio, so the PNG can be larger than the widget's
        // logical size.
        made = widget->grab().save(&buffer, "PNG");
    }
    if (!made)
        return QStringLiteral("ファイル「%1」に保存できませんでした: 画像を作れませんでした。")
            .arg(path);
    // On any failure the message from WriteWholeFile is passed back to the caller as the result.
    const auto failure
        = WriteWholeFile(QFile::encodeName(path).toStdString(), [&bytes](OutputFile& file) {
              return file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
          });
    if (failure)
        return QString::fromStdString(*failure);
    return std::nullopt;
}
