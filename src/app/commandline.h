#pragma once
// The command line: "--help" and "--version" answer and end, "--tables DIR" takes the tables
// from a folder of the user's own, a lot file named alone is opened in the window, "--check" checks
// the installation and ends, "--report LOT
// --output FILE" writes the report of a lot file into a PDF, ODS or XLSX file and ends, "--import
// FILE --output LOT" writes the logs of a harvester's production file or a list of logs into a
// lot file and ends. Read
// before the windows exist, so that a wrong option or a table folder that cannot be read ends
// the program before any window opens.

#include <optional>

#include <QString>
#include <QStringList>

struct CommandLine {
    QString tableDirectory; ///< empty: "tab" beside the program
    bool check = false;
    QString reportLot;   ///< "--report": the lot file whose report is written
    QString output;      ///< "--output": the file written (the report, or the lot of "--import")
    QString lotFile;     ///< a lot file to open in the window (an absolute path), or empty
    QString importFile;  ///< "--import": the file of measured logs
    QString material;    ///< "--material": the lot's material by name, or empty (roundwood)
    int allowanceCm = 0; ///< "--allowance"
    QStringList speciesAnswers; ///< "--species GROUP=ПОРОДА" (or "GROUP=-")
    QString columns; ///< "--columns": a list's columns, "species,length,diameter[,pieces]"
};

/// Reads the arguments; returns the exit status when the program is to end at once (help,
/// version, a wrong option, a table folder that cannot be read), having said why.
std::optional<int> ReadCommandLine(int argc, char *argv[], CommandLine &line);

/// "--check": the table folder, the template, the tables by the checker's rules, and the first
/// row of every material as its command fills it on a work table, printed; 0 when all is well,
/// else 1.
int RunInstallCheck(const CommandLine &line);

/// "--report LOT --output FILE": reads the lot, recomputes its volumes from the tables, and
/// writes its report through the office with no window; 0 and the file when all went well; 2
/// (and no file) when the lot, the tables, the template or the output cannot serve, 1 when the
/// office could not be reached or failed; the reason on stderr.
int RunReportCommand(const CommandLine &line);

/// "--import FILE --output LOT": reads the logs of the file, places them by the tally's rule into
/// a lot of the material and writes it; 0 when written (what was left out said on stdout); 2 when
/// the file, a species group, the tables or the output cannot serve, the reason on stderr.
int RunImportCommand(const CommandLine &line);
