/*
 * Reads a file's identity, size and time with one stat call, for comparing later.
 */
#include "filestamp.h"

#include <sys/stat.h>

#include <QFile>

FileStamp StampOf(const QString &path)
{
    FileStamp stamp;
    struct stat info {};
    // A failed stat, whatever the cause, gives the default stamp, with exists false.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<quint64>(info.st_dev);
    stamp.inode = static_cast<quint64>(info.st_ino);
    stamp.size = static_cast<qint64>(info.st_size);
    stamp.modifiedNs = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}
