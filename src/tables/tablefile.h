#pragma once
// Reading table files. The files are windows-1251 text; they are decoded here, at the boundary,
// byte by byte through a table of the code page that the system's decoder fills once, and
// everything inside the program is QString. No other code page is read. A line ends at LF or CR LF;
// in the volume and category tables a Ctrl-Z ends the data. Each reader opens, reads and closes the
// file; the look-up reads line by line and stops at its row, the loaders and the checker take every
// line.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

enum class TextFileKind {
    /// A volume or category table: Ctrl-Z ends the data, empty lines carry nothing and are skipped.
    Table,
    /// The species list: every line counts (its position is the species number), except empty
    /// lines after the last name, which an editor may leave behind.
    SpeciesList,
};

/// The code page of every table file.
inline constexpr const char *TableEncoding = "windows-1251";

/// Reads a text file one line at a time, by the rules above.
class TextLineReader {
  public:
    /// Opens the file. An empty path, a missing file, a directory, a file that cannot be opened,
    /// a code page other than windows-1251 and a system without a windows-1251 decoder all fail
    /// (see failure()).
    TextLineReader(const QString &path, TextFileKind kind, const char *encoding = TableEncoding);

    bool ok() const { return failure_.isEmpty(); }
    /// Why the file cannot be read; empty when it can.
    const QString &failure() const { return failure_; }
    /// Whether the failure is that there is no file at the path.
    bool notFound() const { return notFound_; }

    /// The next line without its line break; false at the end of the data. Empty table lines are
    /// passed over; empty lines of the species list are returned.
    bool next(QString &line);
    /// The 1-based line number in the file of the line last returned.
    int lineNumber() const { return number_; }

  private:
    // The next line's bytes with its LF; false at the end of the file.
    bool takeLine(QByteArrayView &line);

    QFile file_;
    QByteArray buffer_; // read ahead in blocks; lines are cut from it
    qsizetype start_ = 0;
    const char16_t *table_ = nullptr; // the code page, byte by byte
    TextFileKind kind_;
    QString failure_;
    bool notFound_ = false;
    bool ended_ = false;
    int number_ = 0;
};

struct TextFileLines {
    QStringList lines;
    QList<int> numbers; ///< the 1-based line number in the file of each line
    QString failure;    ///< why the file could not be read; empty on success
    bool notFound = false;
    bool ok() const { return failure.isEmpty(); }
};

/// Reads the whole file as lines.
TextFileLines ReadTextFileLines(const QString &path, TextFileKind kind,
                                const char *encoding = TableEncoding);

/// Encodes to windows-1251; characters the code page lacks become '?'.
QByteArray EncodeWindows1251(const QString &text);
