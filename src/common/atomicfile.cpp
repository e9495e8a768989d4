#include "atomicfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "errors.h"

namespace {

// Why a save failed, in words a user can act on.
QString reasonOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в эту папку");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("такой папки нет");
    default:
        return SystemErrorText(error);
    }
}

[[noreturn]] void saveFailed(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Не удаётся сохранить файл «%1»: %2").arg(path, reason));
}

[[noreturn]] void saveFailed(const QString &path, int error)
{
    saveFailed(path, reasonOf(error));
}

// The temporary file a save writes first: ".<name>.XXXXXX" beside the file, or, when the name
// is too long for that, ".derbal.XXXXXX".
constexpr int NameMax = 255;
const QByteArray TemporarySuffix = ".XXXXXX";
const QByteArray ShortTemporary = ".derbal";

QByteArray temporaryName(const QFileInfo &info, int nameReserve = 0)
{
    QByteArray name = '.' + QFile::encodeName(info.fileName());
    if (name.size() + TemporarySuffix.size() > NameMax - nameReserve)
        name = ShortTemporary;
    return QFile::encodeName(info.absolutePath()) + '/' + name + TemporarySuffix;
}

// Temporary files of saves that a kill or a power cut interrupted, beside the file: removed at
// the next save there once they are a minute old (a save going on now is younger).
void removeLeftovers(const QFileInfo &info)
{
    const QDir folder = info.absoluteDir();
    const QDateTime minuteAgo = QDateTime::currentDateTime().addSecs(-60);
    const QString mine = QStringLiteral(".") + info.fileName() + QStringLiteral(".??????");
    const QString shortOnes = QString::fromLatin1(ShortTemporary) + QStringLiteral(".??????");
    for (const QFileInfo &leftover :
         folder.entryInfoList({mine, shortOnes}, QDir::Files | QDir::Hidden | QDir::System))
        if (leftover.lastModified() < minuteAgo)
            QFile::remove(leftover.absoluteFilePath());
}

} // namespace

QString SavedPath(const QString &path)
{
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        target = next;
    }
    return target;
}

QString TemporaryFileBeside(const QString &path, int nameReserve)
{
    return QFile::decodeName(temporaryName(QFileInfo(path), nameReserve));
}

int NewFileMode()
{
    // Read, not set and reset with umask(), which would change it for a moment for every thread.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<int>(0666 & ~mask);
            }
    return 0644;
}

void WriteFileAtomically(const QString &requestedPath, const QByteArray &bytes)
{
    // A symbolic link is saved through: its target gets the new text, the link stays a link.
    const QString path = SavedPath(requestedPath);
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;

    const QFileInfo info(path);
    const QByteArray directory = QFile::encodeName(info.absolutePath());
    QByteArray temporary = temporaryName(info);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        saveFailed(path, errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        saveFailed(path, error);
    };
    // The folder takes the new file; the old one must be the user's to replace.
    const auto refuse = [&](const QString &reason) {
        ::close(fd);
        ::unlink(temporary.constData());
        saveFailed(requestedPath, reason);
    };
    if (exists && (old.st_mode & 0222) == 0)
        refuse(QStringLiteral("файл только для чтения"));
    if (exists && old.st_uid != ::getuid())
        refuse(QStringLiteral("файл принадлежит другому пользователю"));
    // The new file keeps the old one's permissions; a first save gets the usual ones.
    const mode_t mode = exists ? (old.st_mode & 07777) : static_cast<mode_t>(NewFileMode());
    if (::fchmod(fd, mode) != 0)
        fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += n;
    }
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        saveFailed(path, error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        saveFailed(path, error);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(directory.constData(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    removeLeftovers(info);
}
