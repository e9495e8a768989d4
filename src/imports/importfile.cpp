/*
 * Tells from the first 64 KB of a file whether it is a production file or a list of logs, then
 * hands the reading to the matching reader. LookAtImportFile puts its finding, or the reason for
 * refusing, into an ImportFileKind; ReadMeasuredLogs takes one or makes its own and then opens the
 * file anew. Failures travel as text for the user in the error fields, and an error found while
 * looking is passed on without reading.
 */
#include "importfile.h"

#include <QFile>
#include <QFileInfo>

#include "productionfile.h"

namespace {

// Enough of the beginning to tell the kind, the encoding and the columns.
constexpr qint64 HeadBytes = 64 * 1024;

QString Unopenable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("файла нет");
    if (info.isDir())
        return QStringLiteral("это папка, а не файл");
    // Asked last because isFile() is also false for a missing path and for a folder, which have
    // clearer answers above.
    if (!info.isFile())
        return QStringLiteral("это не обычный файл (канал, устройство или сокет)");
    return {};
}

} // namespace

ImportFileKind LookAtImportFile(const QString &path)
{
    ImportFileKind kind;
    // A pipe would block the open until someone writes into it: refused before it is opened.
    kind.error = Unopenable(path);
    if (!kind.error.isEmpty())
        return kind;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        kind.error = QStringLiteral("файл не открывается: %1").arg(file.errorString());
        return kind;
    }
    kind.size = file.size();
    const QByteArray head = file.read(HeadBytes);
    if (head.trimmed().isEmpty()) {
        kind.error = QStringLiteral("файл пуст");
        return kind;
    }
    kind.format =
        LooksLikeProductionFile(head) ? ImportFormat::ProductionFile : ImportFormat::LogList;
    // An incomplete layout is no error here; ReadLogList refuses it unless the caller supplies a
    // complete one.
    if (kind.format == ImportFormat::LogList)
        kind.layout = GuessLogListLayout(head);
    return kind;
}

MeasuredLogs ReadMeasuredLogs(const QString &path, const ReadProgress &progress,
                              const std::optional<LogListLayout> &layout)
{
    return ReadMeasuredLogs(path, LookAtImportFile(path), progress, layout);
}

MeasuredLogs ReadMeasuredLogs(const QString &path, const ImportFileKind &kind,
                              const ReadProgress &progress,
                              const std::optional<LogListLayout> &layout)
{
    MeasuredLogs result;
    if (!kind.error.isEmpty()) {
        result.error = kind.error;
        return result;
    }
    if (kind.format == ImportFormat::ProductionFile)
        return ReadProductionFile(path, progress);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("файл не открывается: %1").arg(file.errorString());
        return result;
    }
    // A layout given replaces the guessed one whole: encoding, separator and heading flag as well
    // as the columns.
    return ReadLogList(file, layout.value_or(kind.layout), progress);
}

QString ImportProblemText(const QString &path, int line, const QString &reason)
{
    // One arg() call with all three strings fills the places in a single pass, so a "%2" inside
    // the path stays as it is.
    QString text =
        QStringLiteral("Файл «%1»%2: %3")
            .arg(path, line > 0 ? QStringLiteral(", строка %1").arg(line) : QString(), reason);
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}
