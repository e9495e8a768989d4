#pragma once
// Reading table files. The files are windows-1251 text; they are decoded here, at the boundary,
// and everything inside the program is QString. A line ends at LF or CR LF; in the volume and
// category tables a Ctrl-Z ends the data. Each call opens, reads and closes the file.

#include <optional>

#include <QString>
#include <QStringList>

enum class TextFileKind {
    /// A volume or category table: Ctrl-Z ends the data, empty lines carry nothing and are skipped.
    Table,
    /// The species list: every line counts (its position is the species number), except empty
    /// lines after the last name, which an editor may leave behind.
    SpeciesList,
};

struct TextFileLines {
    QStringList lines;
    QString failure; ///< why the file could not be read; empty on success
    bool ok() const { return failure.isEmpty(); }
};

/// Reads the whole file as lines. An empty path, a missing file and a directory all fail.
TextFileLines ReadTextFileLines(const QString &path, TextFileKind kind);

/// Decodes windows-1251 bytes.
QString DecodeWindows1251(const QByteArray &bytes);
/// Encodes to windows-1251; characters the code page lacks become '?'.
QByteArray EncodeWindows1251(const QString &text);
