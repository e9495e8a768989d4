/*
 * Turns the arguments into a filled CommandLine or an exit status, and runs the installation
 * check. ReadCommandLine parses under a short-lived QCoreApplication, answers help and version,
 * then has ReadCommands judge the options together and ReadTableFolder the table folder. Both
 * return their complaint as text, empty meaning none; ReadCommandLine prints it and picks the
 * status. RunInstallCheck works from the filled CommandLine, needs an application object alive to
 * find the program's folder, and sums the faults of its stages into one exit status.
 */
#include "commandline.h"

#include <cstdio>
#include <optional>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/version.h"
#include "lotrules/materiallists.h"
#include "printedboxes.h"
#include "report/report.h"
#include "tables/tablebasis.h"
#include "tables/tablecheck.h"
#include "translations.h"
#include "worktable/worktable.h"

namespace {

// The options the command line takes besides --help and --version.
struct Options {
    // The last text names the option's value, and its presence is what makes the parser expect
    // one; an option without it, such as check, is a plain switch.
    QCommandLineOption tables{
        QStringLiteral("tables"),
        QStringLiteral("Брать таблицы объёмов из каталога <каталог>, а не из tab/ при программе."),
        QStringLiteral("каталог")};
    QCommandLineOption check{
        QStringLiteral("check"),
        QStringLiteral("Проверить установку: таблицы, шаблон отчёта и первую строку каждого "
                       "материала; затем выйти.")};
    QCommandLineOption report{
        QStringLiteral("report"),
        QStringLiteral("Записать отчёт по партии из файла <партия> (без окна, через LibreOffice) в "
                       "файл, заданный --output; затем выйти."),
        QStringLiteral("партия")};
    QCommandLineOption output{QStringLiteral("output"),
                              QStringLiteral("Файл отчёта для --report: .pdf, .ods или .xlsx."),
                              QStringLiteral("файл")};
    QCommandLineOption import{
        QStringLiteral("import"),
        QStringLiteral("Взять брёвна из файла харвестера (.hpr) или списка брёвен (.csv, .txt) и "
                       "записать партию в файл, заданный --output (.tsv); затем выйти."),
        QStringLiteral("файл")};
    QCommandLineOption material{
        QStringLiteral("material"),
        QStringLiteral("Материал партии для --import (по умолчанию «Круглые лесоматериалы»)."),
        QStringLiteral("материал")};
    QCommandLineOption allowance{
        QStringLiteral("allowance"),
        QStringLiteral("Припуск по длине для --import, см (по умолчанию 0)."),
        QStringLiteral("см")};
    QCommandLineOption species{
        QStringLiteral("species"),
        QStringLiteral("Порода для группы пород файла при --import: ГРУППА=Порода, или ГРУППА=- "
                       "чтобы её брёвна не брать; можно несколько раз."),
        QStringLiteral("группа=порода")};
    QCommandLineOption columns{
        QStringLiteral("columns"),
        QStringLiteral("Столбцы списка брёвен для --import, когда заголовок их не называет: "
                       "порода,длина,диаметр[,кол-во] — номера столбцов (с 1) или их заголовки."),
        QStringLiteral("столбцы")};

    // An option left out of this list is unknown to the parser, so giving it would fail the parse.
    // The order here is also the order in the help text.
    void addTo(QCommandLineParser &parser) const
    {
        for (const QCommandLineOption *option : {&tables, &check, &report, &output, &import,
                                                 &material, &allowance, &species, &columns})
            parser.addOption(*option);
    }
};

// The program's options and its one positional argument, the lot to open.
void Describe(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        QStringLiteral("Дербаль — обмер и учёт лесоматериалов: объёмы по таблицам, итоги по "
                       "породам, отчёт в LibreOffice Calc."));
    parser.addHelpOption();
    // This only describes the argument for the help text. The parser itself accepts any number of
    // positional arguments, so the limit is kept in ReadCommands.
    parser.addPositionalArgument(QStringLiteral("партия"),
                                 QStringLiteral("Файл партии, который открыть в окне."),
                                 QStringLiteral("[партия.tsv]"));
    parser.addVersionOption();
    options.addTo(parser);
}

// What is wrong with the options given together, in words; empty when nothing is.
QString ReadCommands(const QCommandLineParser &parser, const Options &o, CommandLine &line)
{
    // One lot file may be named, to be opened in the window (as the file manager does).
    const QStringList files = parser.positionalArguments();
    const bool windowless =
        parser.isSet(o.check) || parser.isSet(o.report) || parser.isSet(o.import);
    // No lot may be named in a windowless mode, one otherwise, and the same number indexes the
    // first argument too many. For "a.tsv b.tsv" the size 2 exceeds 1 and files[1], b.tsv, is
    // reported; for "--check a.tsv" the size 1 exceeds 0 and files[0] is reported.
    if (files.size() > (windowless ? 0 : 1))
        return QStringLiteral("Лишний аргумент: %1").arg(files.value(windowless ? 0 : 1));
    // Made absolute so that the path keeps its meaning if the working directory changes before the
    // window opens it.
    if (!files.isEmpty())
        line.lotFile = QFileInfo(files[0]).absoluteFilePath();
    line.check = parser.isSet(o.check);
    // The three flags add up as 0 or 1 each, so "--check --report" gives 2 and is refused, while
    // one mode or none passes.
    if (parser.isSet(o.report) + parser.isSet(o.import) + line.check > 1)
        return QStringLiteral("--check, --report и --import не задаются вместе.");
    if (parser.isSet(o.import)) {
        if (!parser.isSet(o.output))
            return QStringLiteral("--import и --output задаются вместе: derbal --import "
                                  "замеры.hpr --output партия.tsv");
        line.importFile = parser.value(o.import);
        // An option that was not given reads as an empty string here, which stands for the default
        // material. The species option may be repeated, hence values() and a list.
        line.material = parser.value(o.material);
        line.speciesAnswers = parser.values(o.species);
        line.columns = parser.value(o.columns);
        if (parser.isSet(o.allowance)) {
            // toInt() returns 0 on failure, which is also a valid allowance, so only the flag
            // tells them apart. 0 and 200 pass; 201, -1 and "12.5" are refused. Without the option
            // the field keeps its default of 0.
            bool ok = false;
            line.allowanceCm = parser.value(o.allowance).toInt(&ok);
            if (!ok || line.allowanceCm < 0 || line.allowanceCm > 200)
                return QStringLiteral("Припуск «%1»: целое число сантиметров от 0 до 200.")
                    .arg(parser.value(o.allowance));
        }
    } else if (parser.isSet(o.material) || parser.isSet(o.allowance) || parser.isSet(o.species) ||
               parser.isSet(o.columns)) {
        // Reached only without --import, so these options are refused and not silently ignored.
        return QStringLiteral("--material, --allowance, --species и --columns задаются с "
                              "--import.");
    } else if (parser.isSet(o.report) != parser.isSet(o.output)) {
        // Unequal flags mean that one was given without the other. This also refuses "--check
        // --output x.pdf", where the output is set and the report is not.
        return QStringLiteral("--report и --output задаются вместе: derbal --report "
                              "партия.tsv --output отчёт.pdf");
    }
    // Both are empty when not given, so a filled reportLot marks the report mode. The output is
    // shared: with --import it is the lot to write, with --report the report file.
    line.reportLot = parser.value(o.report);
    line.output = parser.value(o.output);
    return QString();
}

// The table folder named with --tables, made absolute; what is wrong with it, in words.
QString ReadTableFolder(const QString &named, CommandLine &line)
{
    const QFileInfo folder(named);
    if (!folder.isDir())
        return QStringLiteral("Каталога таблиц «%1» нет.").arg(named);
    // For a folder on Unix the execute permission is the right to reach the files in it; with the
    // read permission alone they could be listed but not opened.
    if (!folder.isReadable() || !folder.isExecutable())
        return QStringLiteral("Каталог таблиц «%1» не читается.").arg(named);
    line.tableDirectory = folder.absoluteFilePath();
    return QString();
}

} // namespace

std::optional<int> ReadCommandLine(int argc, char *argv[], CommandLine &line)
{
    // Qt allows one application object at a time. This one lives only until the function returns,
    // which leaves the caller free to create its own afterwards.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("derbal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DERBAL_VERSION));
    // Comes before the parser makes any text, because Qt translates its own messages at the moment
    // it builds them.
    InstallQtRussianTranslations();

    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    // parse() only reports failure, where process() would print and end the program itself; that
    // keeps the exit status in this function's hands. An unknown option fails here even beside
    // --help.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText());
        print(stderr, QStringLiteral("Справка: derbal --help"));
        return 2;
    }
    // Help and then version are answered before the options are judged together, so "--help
    // --import x" prints the help although --import lacks its --output.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Дербаль " DERBAL_VERSION));
        return 0;
    }
    QString wrong = ReadCommands(parser, options, line);
    // The folder is looked at only when the combination is sound, so one complaint is printed at a
    // time. On a complaint the line may already be partly filled and is not to be used.
    if (wrong.isEmpty() && parser.isSet(options.tables))
        wrong = ReadTableFolder(parser.value(options.tables), line);
    if (!wrong.isEmpty()) {
        print(stderr, wrong);
        return 2;
    }
    // No status means that the program goes on with what the line holds.
    return std::nullopt;
}

// Goes on after each fault, so that one run lists them all: the template, the tables, their basis,
// then the work table's first row for each material.
int RunInstallCheck(const CommandLine &line)
{
    PrintedBoxes boxes;
    int faults = 0;
    const TableFolder folder = TableFolder::chosen(line.tableDirectory);
    print(stdout, QStringLiteral("Таблицы: ") + folder.path());
    const QString report = ReportTemplatePath(QCoreApplication::applicationDirPath());
    const bool templateThere = QFileInfo(report).isFile();
    print(stdout, QStringLiteral("Шаблон отчёта: %1 — %2")
                      .arg(report, templateThere ? QStringLiteral("есть") : QStringLiteral("нет")));
    faults += templateThere ? 0 : 1;
    // Findings that are not faults are neither printed nor counted.
    for (const TableFinding &finding : CheckTableDirectory(folder.path()))
        if (finding.fault) {
            print(stdout, QStringLiteral("  ошибка в таблицах: ") + FindingText(finding));
            ++faults;
        }
    // A missing basis is printed as such, but only the entries in its problems add to the count
    // here.
    const TableBasis basis = ReadTableBasis(folder);
    print(stdout, QStringLiteral("Основание таблиц: %1 — %2")
                      .arg(folder.filePath(TableBasisName()),
                           basis.found ? QStringLiteral("есть") : QStringLiteral("нет")));
    for (const QString &problem : basis.problems) {
        print(stdout, QStringLiteral("  ошибка в основании таблиц: ") + problem);
        ++faults;
    }
    // The first row of every material as its command fills it; the caption names the last
    // material whose table could be started, as the window's does.
    WorkTable table(folder, boxes);
    // The species are loaded once, before any material is started on the table.
    RunAction(boxes, [&] { table.loadSpecies(); });
    // Declared outside the loop to outlast a failed start: if the second material fails, its row
    // is printed under the first one's caption, while BasisLine still gets the second.
    QString caption;
    for (Material material : AllMaterials) {
        if (RunAction(boxes, [&] { table.startMaterial(material); }))
            caption = MaterialName(material) + u':';
        QStringList row;
        // cell() takes the column first, then the row.
        for (int c = 0; c < ItemColumnCount; ++c)
            row.append(table.contents().cell(c, 1).trimmed());
        print(stdout, caption + u' ' + row.join(QStringLiteral(" | ")));
        print(stdout, QStringLiteral("  ") + BasisLine(material, basis));
    }
    // Added only after the last command, since the same boxes serve every action above.
    faults += boxes.count;
    print(stdout, faults == 0 ? QStringLiteral("Всё в порядке.")
                              : QStringLiteral("Найдено неладного: %1.").arg(faults));
    // The count is not returned itself: on Unix an exit status keeps eight bits, so 256 faults
    // would read as success.
    return faults == 0 ? 0 : 1;
}
