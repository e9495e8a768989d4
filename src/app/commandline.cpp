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

std::optional<int> ReadCommandLine(int argc, char *argv[], CommandLine &line)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("derbal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DERBAL_VERSION));
    InstallQtRussianTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Дербаль — обмер и учёт лесоматериалов: объёмы по таблицам, итоги по "
                       "породам, отчёт в LibreOffice Calc."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("партия"),
                                 QStringLiteral("Файл партии, который открыть в окне."),
                                 QStringLiteral("[партия.tsv]"));
    parser.addVersionOption();
    const QCommandLineOption tables(
        QStringLiteral("tables"),
        QStringLiteral("Брать таблицы объёмов из каталога <каталог>, а не из tab/ при программе."),
        QStringLiteral("каталог"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Проверить установку: таблицы, шаблон отчёта и первую строку каждого "
                       "материала; затем выйти."));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Записать отчёт по партии из файла <партия> (без окна, через LibreOffice) в "
                       "файл, заданный --output; затем выйти."),
        QStringLiteral("партия"));
    const QCommandLineOption output(
        QStringLiteral("output"), QStringLiteral("Файл отчёта для --report: .pdf, .ods или .xlsx."),
        QStringLiteral("файл"));
    const QCommandLineOption import(
        QStringLiteral("import"),
        QStringLiteral("Взять брёвна из файла харвестера (.hpr) или списка брёвен (.csv, .txt) и "
                       "записать партию в файл, заданный --output (.tsv); затем выйти."),
        QStringLiteral("файл"));
    const QCommandLineOption material(
        QStringLiteral("material"),
        QStringLiteral("Материал партии для --import (по умолчанию «Круглые лесоматериалы»)."),
        QStringLiteral("материал"));
    const QCommandLineOption allowance(
        QStringLiteral("allowance"),
        QStringLiteral("Припуск по длине для --import, см (по умолчанию 0)."),
        QStringLiteral("см"));
    const QCommandLineOption species(
        QStringLiteral("species"),
        QStringLiteral("Порода для группы пород файла при --import: ГРУППА=Порода, или ГРУППА=- "
                       "чтобы её брёвна не брать; можно несколько раз."),
        QStringLiteral("группа=порода"));
    const QCommandLineOption columns(
        QStringLiteral("columns"),
        QStringLiteral("Столбцы списка брёвен для --import, когда заголовок их не называет: "
                       "порода,длина,диаметр[,кол-во] — номера столбцов (с 1) или их заголовки."),
        QStringLiteral("столбцы"));
    parser.addOption(tables);
    parser.addOption(check);
    parser.addOption(report);
    parser.addOption(output);
    parser.addOption(import);
    parser.addOption(material);
    parser.addOption(allowance);
    parser.addOption(species);
    parser.addOption(columns);
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText());
        print(stderr, QStringLiteral("Справка: derbal --help"));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("Дербаль " DERBAL_VERSION));
        return 0;
    }
    // One lot file may be named, to be opened in the window (as the file manager does).
    const QStringList files = parser.positionalArguments();
    const bool windowless = parser.isSet(check) || parser.isSet(report) || parser.isSet(import);
    if (files.size() > (windowless ? 0 : 1)) {
        print(stderr, QStringLiteral("Лишний аргумент: %1").arg(files.value(windowless ? 0 : 1)));
        return 2;
    }
    if (!files.isEmpty())
        line.lotFile = QFileInfo(files[0]).absoluteFilePath();
    line.check = parser.isSet(check);
    if (parser.isSet(report) + parser.isSet(import) + line.check > 1) {
        print(stderr, QStringLiteral("--check, --report и --import не задаются вместе."));
        return 2;
    }
    if (parser.isSet(import)) {
        if (!parser.isSet(output)) {
            print(stderr, QStringLiteral("--import и --output задаются вместе: derbal --import "
                                         "замеры.hpr --output партия.tsv"));
            return 2;
        }
        line.importFile = parser.value(import);
        line.output = parser.value(output);
        line.material = parser.value(material);
        line.speciesAnswers = parser.values(species);
        line.columns = parser.value(columns);
        if (parser.isSet(allowance)) {
            bool ok = false;
            line.allowanceCm = parser.value(allowance).toInt(&ok);
            if (!ok || line.allowanceCm < 0 || line.allowanceCm > 200) {
                print(stderr, QStringLiteral("Припуск «%1»: целое число сантиметров от 0 до 200.")
                                  .arg(parser.value(allowance)));
                return 2;
            }
        }
    } else if (parser.isSet(material) || parser.isSet(allowance) || parser.isSet(species) ||
               parser.isSet(columns)) {
        print(stderr, QStringLiteral("--material, --allowance, --species и --columns задаются с "
                                     "--import."));
        return 2;
    } else if (parser.isSet(report) != parser.isSet(output)) {
        print(stderr, QStringLiteral("--report и --output задаются вместе: derbal --report "
                                     "партия.tsv --output отчёт.pdf"));
        return 2;
    }
    line.reportLot = parser.value(report);
    if (line.importFile.isEmpty())
        line.output = parser.value(output);
    if (parser.isSet(tables)) {
        const QFileInfo folder(parser.value(tables));
        if (!folder.isDir()) {
            print(stderr, QStringLiteral("Каталога таблиц «%1» нет.").arg(parser.value(tables)));
            return 2;
        }
        if (!folder.isReadable() || !folder.isExecutable()) {
            print(stderr,
                  QStringLiteral("Каталог таблиц «%1» не читается.").arg(parser.value(tables)));
            return 2;
        }
        line.tableDirectory = folder.absoluteFilePath();
    }
    return std::nullopt;
}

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
    for (const TableFinding &finding : CheckTableDirectory(folder.path()))
        if (finding.fault) {
            print(stdout, QStringLiteral("  ошибка в таблицах: ") + FindingText(finding));
            ++faults;
        }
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
    RunAction(boxes, [&] { table.loadSpecies(); });
    QString caption;
    for (Material material : AllMaterials) {
        if (RunAction(boxes, [&] { table.startMaterial(material); }))
            caption = MaterialName(material) + u':';
        QStringList row;
        for (int c = 0; c < ItemColumnCount; ++c)
            row.append(table.cell(c, 1).trimmed());
        print(stdout, caption + u' ' + row.join(QStringLiteral(" | ")));
        print(stdout, QStringLiteral("  ") + BasisLine(material, basis));
    }
    faults += boxes.count;
    print(stdout, faults == 0 ? QStringLiteral("Всё в порядке.")
                              : QStringLiteral("Найдено неладного: %1.").arg(faults));
    return faults == 0 ? 0 : 1;
}
