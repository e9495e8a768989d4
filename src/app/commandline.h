#pragma once
// The command line: "--help" and "--version" answer and end, "--tables DIR" takes the tables
// from a folder of the user's own, "--check" checks the installation and ends. Read before the
// windows exist, so that a wrong option or a table folder that cannot be read ends the program
// before any window opens.

#include <optional>

#include <QString>

struct CommandLine {
    QString tableDirectory; ///< empty: "tab" beside the program
    bool check = false;
};

/// Reads the arguments; returns the exit status when the program is to end at once (help,
/// version, a wrong option, a table folder that cannot be read), having said why.
std::optional<int> ReadCommandLine(int argc, char *argv[], CommandLine &line);

/// "--check": the table folder, the template, the tables by the checker's rules, and the first
/// row of every material as its command fills it on a work table, printed; 0 when all is well,
/// else 1.
int RunInstallCheck(const CommandLine &line);
