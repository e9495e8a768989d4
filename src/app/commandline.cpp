#include "commandline.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/version.h"
#include "report/report.h"
#include "tables/tablecheck.h"
#include "translations.h"
#include "worktable/worktable.h"

namespace {

void print(FILE *to, const QString &text)
{
    std::fputs(qUtf8Printable(text + u'\n'), to);
}

// The boxes of a check print their texts and count them.
class PrintedBoxes final : public MessageBoxes {
  public:
    int count = 0;
    void plain(const QString &text) override { say(text); }
    void error(const QString &text) override { say(text); }
    void warning(const QString &text) override { say(text); }
    bool confirm(const QString &text) override
    {
        say(text);
        return true;
    }
    void captioned(const QString &caption, const QString &text) override
    {
        say(caption + QStringLiteral(": ") + text);
    }
    Answer question(const QString &text, bool) override
    {
        say(text);
        return Answer::No;
    }

  private:
    void say(const QString &text)
    {
        ++count;
        print(stderr, QStringLiteral("  сообщение: ") + text);
    }
};

} // namespace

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
    parser.addVersionOption();
    const QCommandLineOption tables(
        QStringLiteral("tables"),
        QStringLiteral("Брать таблицы объёмов из каталога <каталог>, а не из tab/ при программе."),
        QStringLiteral("каталог"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Проверить установку: таблицы, шаблон отчёта и первую строку каждого "
                       "материала; затем выйти."));
    parser.addOption(tables);
    parser.addOption(check);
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
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("Лишний аргумент: %1").arg(parser.positionalArguments()[0]));
        return 2;
    }
    line.check = parser.isSet(check);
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
    const TableFolder folder =
        line.tableDirectory.isEmpty()
            ? TableFolder::besideProgram(QCoreApplication::applicationDirPath())
            : TableFolder(line.tableDirectory);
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
    }
    faults += boxes.count;
    print(stdout, faults == 0 ? QStringLiteral("Всё в порядке.")
                              : QStringLiteral("Найдено неладного: %1.").arg(faults));
    return faults == 0 ? 0 : 1;
}
