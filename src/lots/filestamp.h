#pragma once
// What tells whether a file changed since it was read or written: its identity on the disk, its
// size and its time. Lots are written by renaming a new file over the old one, so every save by
// any copy of the program gives the file a new identity.

#include <QString>

struct FileStamp {
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp &) const = default;
};

/// The stamp of the file at the path as it is now (the file a link leads to).
FileStamp StampOf(const QString &path);
