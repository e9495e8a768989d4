// derbal-tabcheck: checks a directory of table files before Дербаль is given it.
// Usage: derbal-tabcheck [DIRECTORY]   (default: tab/ beside this program); --help in Russian
// Prints one line per finding; the exit status is 1 when any fault was found, 2 on wrong usage.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "tables/tablecheck.h"
#include "tables/tablefolder.h"

namespace {

const char Usage[] = "Использование: derbal-tabcheck [КАТАЛОГ]\n";
const char Help[] =
    "Проверяет таблицы объёмов Дербаля в КАТАЛОГЕ (по умолчанию tab/ при программе)\n"
    "и печатает по строке на каждую находку: файл, строку, ячейку и что не так.\n"
    "\n"
    "  -h, --help  показать эту справку и выйти\n"
    "\n"
    "Код выхода: 0 — ошибок нет, 1 — ошибки найдены, 2 — неверный вызов или нет\n"
    "такого каталога.\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 &&
        (args[0] == QStringLiteral("-h") || args[0] == QStringLiteral("--help"))) {
        std::fputs(Usage, stdout);
        std::fputs(Help, stdout);
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))) {
        std::fputs(Usage, stderr);
        std::fputs("Справка: derbal-tabcheck --help\n", stderr);
        return 2;
    }
    // The folder named, as it was named; else the program's own.
    const QString directory =
        args.isEmpty() ? QDir::cleanPath(TableFolder::chosen({}).path()) : args[0];
    if (!QFileInfo(directory).isDir()) {
        std::fprintf(stderr, "%s: нет такого каталога\n", qUtf8Printable(directory));
        return 2;
    }
    int faults = 0;
    int warnings = 0;
    for (const TableFinding &finding : CheckTableDirectory(directory)) {
        std::printf("%s\n", qUtf8Printable(FindingText(finding)));
        (finding.fault ? faults : warnings)++;
    }
    std::printf("%s: ошибок %d, предупреждений %d\n",
                qUtf8Printable(QDir(directory).absolutePath()), faults, warnings);
    return faults > 0 ? 1 : 0;
}
