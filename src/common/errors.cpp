/*
 * Turns failures into text for the user. System error codes become Russian phrases, with the C
 * library's own message for codes that have none here. ReadFailureText tests a path itself and
 * hands the code it finds to SystemErrorText, and ErrorReportText finishes the sentence before
 * ShowErrorReport passes it to the boxes.
 */
#include "errors.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "messages.h"

QString ErrorReportText(const QString &text)
{
    // The emptiness test must come first, since back() needs a character; an empty text becomes a
    // lone full stop.
    if (!text.isEmpty() && text.back().unicode() <= u'.')
        return text;
    return text + u'.';
}

QString SystemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case ENOENT:
        return QStringLiteral("такого файла или папки нет");
    case ENOTDIR:
        return QStringLiteral("в пути файл там, где должна быть папка");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case ELOOP:
        return QStringLiteral("символические ссылки ведут по кругу");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EIO:
        return QStringLiteral("ошибка чтения или записи на диске");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EXDEV:
        return QStringLiteral("файл и папка на разных дисках");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString ReadFailureText(const QString &path, const QString &fallback)
{
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return SystemErrorText(errno);
    // A folder passes the R_OK test above when it is readable, so it needs a test of its own to
    // get EISDIR's text.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return SystemErrorText(EISDIR);
    return fallback;
}

void ShowErrorReport(MessageBoxes &boxes, const QString &text)
{
    boxes.error(ErrorReportText(text));
}
