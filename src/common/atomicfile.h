#pragma once
// Writing a file whole or not at all, for lots, recovery files and reports alike: a temporary
// file beside it, flushed and renamed over it; a symbolic link written through; the system's
// reasons in words a user can act on.

#include <QByteArray>
#include <QString>

/// Writes bytes atomically: a temporary file in the same folder, flushed, renamed over the path.
/// Raises an Error that names the file and the reason; the old file is then untouched.
void WriteFileAtomically(const QString &path, const QByteArray &bytes);

/// Where a save to the path writes: the target of a symbolic link (followed to the end), else
/// the path itself; a link stays a link.
QString SavedPath(const QString &path);

/// The name pattern (ending in XXXXXX) of a temporary file beside the path, as a save writes
/// first: ".<name>.XXXXXX", or a short one when that would not fit the file system with
/// `nameReserve` bytes more (which a writer such as the office adds for files of its own).
QString TemporaryFileBeside(const QString &path, int nameReserve = 0);

/// The permissions a new file gets: 0666 less the program's file mode mask.
int NewFileMode();
