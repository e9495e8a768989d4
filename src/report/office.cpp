#include "office.h"
#include "unotypes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/TableOrientation.hpp>
#include <com/sun/star/table/TableSortField.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XSortable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

using namespace css;
using rtl::OUString;

namespace {

// ---- Values of the object model in the office's terms ----

// The classic 56-colour palette that colour indices refer to.
constexpr sal_Int32 Palette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

constexpr sal_Int32 ThinLineWidth = 26; // 1/100 mm; saved as a thin line
constexpr int XlLeft = -4131, XlRight = -4152, XlTop = -4160, XlBottom = -4107;

[[noreturn]] void unsupported(const char *what, int value)
{
    throw Error(QStringLiteral("%1: значение %2 не поддерживается").arg(QLatin1String(what)).arg(value));
}

table::CellHoriJustify horizontal(int alignment)
{
    switch (alignment) {
    case Xl::Center: return table::CellHoriJustify_CENTER;
    case XlLeft: return table::CellHoriJustify_LEFT;
    case XlRight: return table::CellHoriJustify_RIGHT;
    default: unsupported("HorizontalAlignment", alignment);
    }
}

sal_Int32 vertical(int alignment)
{
    switch (alignment) {
    case Xl::Center: return table::CellVertJustify2::CENTER;
    case XlTop: return table::CellVertJustify2::TOP;
    case XlBottom: return table::CellVertJustify2::BOTTOM;
    default: unsupported("VerticalAlignment", alignment);
    }
}

template <class T> uno::Reference<T> query(const uno::Reference<uno::XInterface> &object)
{
    return uno::Reference<T>(object, uno::UNO_QUERY_THROW);
}

uno::Any any(const auto &value)
{
    return uno::Any(value);
}

// ---- The worksheet ----

class UnoWorksheet final : public Worksheet {
public:
    explicit UnoWorksheet(uno::Reference<sheet::XSpreadsheet> sheet) : sheet_(std::move(sheet)) {}

    void setName(const QString &name) override
    {
        UnoCall([&] { query<container::XNamed>(sheet_)->setName(ToOUString(name)); });
    }
    void deleteRow(int row) override
    {
        UnoCall([&] { rows()->removeByIndex(row - 1, 1); });
    }
    void insertRow(int row) override
    {
        UnoCall([&] { rows()->insertByIndex(row - 1, 1); });
    }
    void setValue(int row, int col, const CellValue &value) override
    {
        UnoCall([&] {
            uno::Reference<table::XCell> cell = sheet_->getCellByPosition(col - 1, row - 1);
            switch (value.kind) {
            case CellValue::Number: cell->setValue(value.number); break;
            // A text goes in as a text: the office never reads it as a formula.
            case CellValue::Text: query<text::XText>(cell)->setString(ToOUString(value.text)); break;
            case CellValue::Empty: cell->setFormula(OUString()); break;
            }
        });
    }
    CellValue value(int row, int col) override
    {
        return UnoCall([&] { return UnoCellValue(sheet_->getCellByPosition(col - 1, row - 1)); });
    }
    void sortRows(const CellBlock &block, const QList<SortKey> &keys) override
    {
        UnoCall([&] {
            uno::Reference<util::XSortable> sortable = query<util::XSortable>(range(block));
            std::vector<table::TableSortField> fields;
            for (const SortKey &key : keys) {
                table::TableSortField field;
                field.Field = key.column - 1;
                field.IsAscending = key.ascending;
                field.IsCaseSensitive = false;
                field.FieldType = table::TableSortFieldType_AUTOMATIC;
                fields.push_back(field);
            }
            uno::Sequence<beans::PropertyValue> descriptor = sortable->createSortDescriptor();
            beans::PropertyValue *p = descriptor.getArray();
            for (sal_Int32 i = 0; i < descriptor.getLength(); ++i) {
                if (p[i].Name == "SortFields")
                    p[i].Value <<= uno::Sequence<table::TableSortField>(
                        fields.data(), static_cast<sal_Int32>(fields.size()));
                else if (p[i].Name == "ContainsHeader")
                    p[i].Value <<= false;
                else if (p[i].Name == "Orientation")
                    p[i].Value <<= table::TableOrientation_ROWS;
                else if (p[i].Name == "IsCaseSensitive")
                    p[i].Value <<= false;
            }
            sortable->sort(descriptor);
        });
    }
    void setBold(const CellBlock &block, bool bold) override
    {
        set(block, "CharWeight", any(bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
    }
    void setFontSize(const CellBlock &block, int points) override
    {
        set(block, "CharHeight", any(static_cast<float>(points)));
    }
    void setHorizontalAlignment(const CellBlock &block, int alignment) override
    {
        set(block, "HoriJustify", any(horizontal(alignment)));
    }
    void setVerticalAlignment(const CellBlock &block, int alignment) override
    {
        set(block, "VertJustify", any(vertical(alignment)));
    }
    void setInteriorColorIndex(const CellBlock &block, int colorIndex) override
    {
        if (colorIndex < 1 || colorIndex > 56)
            unsupported("Interior.ColorIndex", colorIndex);
        set(block, "CellBackColor", any(Palette[colorIndex - 1]));
    }
    void setInteriorPattern(const CellBlock &block, int pattern) override
    {
        if (pattern != Xl::Solid)
            unsupported("Interior.Pattern", pattern);
        set(block, "IsCellBackgroundTransparent", any(false));
    }
    void setRowHeight(const CellBlock &block, int points) override
    {
        UnoCall([&] {
            uno::Reference<table::XColumnRowRange> rowRange =
                query<table::XColumnRowRange>(range(block));
            query<beans::XPropertySet>(rowRange->getRows())
                ->setPropertyValue("Height", any(static_cast<sal_Int32>(points * 2540 / 72.0 + 0.5)));
        });
    }
    void setBorderLineStyle(const CellBlock &block, int borderIndex, int lineStyle) override
    {
        if (lineStyle != Xl::Continuous)
            unsupported("Border.LineStyle", lineStyle);
        changeBorder(block, borderIndex, [](table::BorderLine2 &line) {
            line.LineStyle = table::BorderLineStyle::SOLID;
            if (line.LineWidth == 0) {
                line.LineWidth = ThinLineWidth;
                line.OuterLineWidth = ThinLineWidth;
            }
        });
    }
    void setBorderWeight(const CellBlock &block, int borderIndex, int weight) override
    {
        if (weight != Xl::Thin)
            unsupported("Border.Weight", weight);
        changeBorder(block, borderIndex, [](table::BorderLine2 &line) {
            line.LineWidth = ThinLineWidth;
            line.OuterLineWidth = ThinLineWidth;
            line.InnerLineWidth = 0;
            line.LineDistance = 0;
        });
    }
    void setBorderColorIndex(const CellBlock &block, int borderIndex, int colorIndex) override
    {
        if (colorIndex != Xl::ColorIndexAutomatic && (colorIndex < 1 || colorIndex > 56))
            unsupported("Border.ColorIndex", colorIndex);
        const sal_Int32 color = colorIndex == Xl::ColorIndexAutomatic ? 0 : Palette[colorIndex - 1];
        changeBorder(block, borderIndex, [color](table::BorderLine2 &line) { line.Color = color; });
    }
    int columnCount(const CellBlock &block) override
    {
        return UnoCall([&] {
            return static_cast<int>(
                query<table::XColumnRowRange>(range(block))->getColumns()->getCount());
        });
    }
    int rowCount(const CellBlock &block) override
    {
        return UnoCall([&] {
            return static_cast<int>(query<table::XColumnRowRange>(range(block))->getRows()->getCount());
        });
    }

private:
    uno::Reference<table::XTableRows> rows()
    {
        return query<table::XColumnRowRange>(sheet_)->getRows();
    }
    uno::Reference<table::XCellRange> range(const CellBlock &b)
    {
        return sheet_->getCellRangeByPosition(b.col - 1, b.row - 1, b.col + b.cols - 2,
                                              b.row + b.rows - 2);
    }
    void set(const CellBlock &block, const char *property, const uno::Any &value)
    {
        UnoCall([&] {
            query<beans::XPropertySet>(range(block))
                ->setPropertyValue(OUString::createFromAscii(property), value);
        });
    }
    // One edge or inner line of the range, changed alone: the other lines stay as they are.
    template <class Change> void changeBorder(const CellBlock &block, int borderIndex, Change change)
    {
        UnoCall([&] {
            uno::Reference<beans::XPropertySet> props = query<beans::XPropertySet>(range(block));
            table::TableBorder2 border;
            props->getPropertyValue("TableBorder2") >>= border;
            table::TableBorder2 only;
            switch (borderIndex) {
            case Xl::EdgeLeft: change(border.LeftLine); only.LeftLine = border.LeftLine; only.IsLeftLineValid = true; break;
            case Xl::EdgeTop: change(border.TopLine); only.TopLine = border.TopLine; only.IsTopLineValid = true; break;
            case Xl::EdgeBottom: change(border.BottomLine); only.BottomLine = border.BottomLine; only.IsBottomLineValid = true; break;
            case Xl::EdgeRight: change(border.RightLine); only.RightLine = border.RightLine; only.IsRightLineValid = true; break;
            case Xl::InsideVertical: change(border.VerticalLine); only.VerticalLine = border.VerticalLine; only.IsVerticalLineValid = true; break;
            case Xl::InsideHorizontal: change(border.HorizontalLine); only.HorizontalLine = border.HorizontalLine; only.IsHorizontalLineValid = true; break;
            default: unsupported("Borders", borderIndex);
            }
            props->setPropertyValue("TableBorder2", any(only));
        });
    }

    uno::Reference<sheet::XSpreadsheet> sheet_;
};

// ---- The workbook and the application ----

class UnoWorkbook final : public Workbook {
public:
    explicit UnoWorkbook(uno::Reference<sheet::XSpreadsheetDocument> document)
        : document_(std::move(document))
    {
    }
    std::unique_ptr<Worksheet> worksheet(int index) override
    {
        return UnoCall([&] {
            uno::Reference<container::XIndexAccess> sheets =
                query<container::XIndexAccess>(document_->getSheets());
            return std::make_unique<UnoWorksheet>(
                uno::Reference<sheet::XSpreadsheet>(sheets->getByIndex(index - 1), uno::UNO_QUERY_THROW));
        });
    }
    const uno::Reference<sheet::XSpreadsheetDocument> &document() const { return document_; }

private:
    uno::Reference<sheet::XSpreadsheetDocument> document_;
};

class UnoApplication final : public SpreadsheetApplication {
public:
    explicit UnoApplication(uno::Reference<frame::XDesktop2> desktop) : desktop_(std::move(desktop))
    {
    }
    ~UnoApplication() override
    {
        // A document left locked would never repaint again.
        try {
            setScreenUpdating(true);
        } catch (...) {
        }
    }
    void setVisible(bool visible) override { visible_ = visible; }
    void setScreenUpdating(bool on) override
    {
        updating_ = on;
        UnoCall([&] {
            for (const auto &model : models_) {
                if (!on && !model.locked) {
                    model.model->lockControllers();
                    model.locked = true;
                }
                if (on && model.locked) {
                    model.model->unlockControllers();
                    model.locked = false;
                }
            }
        });
    }
    std::shared_ptr<Workbook> openWorkbook(const QString &path) override
    {
        return UnoCall([&] {
            const QString url = QUrl::fromLocalFile(QDir(path).absolutePath()).toString(QUrl::FullyEncoded);
            beans::PropertyValue args[2];
            args[0].Name = "AsTemplate";
            args[0].Value <<= true;
            args[1].Name = "Hidden";
            args[1].Value <<= !visible_;
            uno::Reference<lang::XComponent> component = desktop_->loadComponentFromURL(
                ToOUString(url), "_blank", 0, uno::Sequence<beans::PropertyValue>(args, 2));
            uno::Reference<sheet::XSpreadsheetDocument> document(component, uno::UNO_QUERY);
            if (!document.is())
                throw Error(QStringLiteral("Не удаётся открыть книгу \"%1\"").arg(path));
            models_.push_back({query<frame::XModel>(document), false});
            if (!updating_)
                setScreenUpdating(false);
            return std::make_shared<UnoWorkbook>(document);
        });
    }

private:
    struct Model {
        uno::Reference<frame::XModel> model;
        mutable bool locked;
    };
    uno::Reference<frame::XDesktop2> desktop_;
    std::vector<Model> models_;
    bool visible_ = false;
    bool updating_ = true;
};

// ---- The office process ----

uno::Reference<uno::XComponentContext> localContext()
{
    // The local side needs the office's interface types to carry calls such as those of the
    // desktop; the URE alone knows only its own.
    static uno::Reference<uno::XComponentContext> context = [] {
        rtl::Bootstrap::set("URE_MORE_TYPES",
                            "file://" LIBREOFFICE_PROGRAM_DIR "/types/offapi.rdb");
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

OUString connectUrl(const OfficeOptions &options)
{
    return ToOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext")
                          .arg(options.pipeName));
}

uno::Reference<frame::XDesktop2> tryConnect(const OfficeOptions &options)
{
    try {
        uno::Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(localContext());
        uno::Reference<uno::XComponentContext> remote(resolver->resolve(connectUrl(options)),
                                                      uno::UNO_QUERY_THROW);
        return frame::Desktop::create(remote);
    } catch (const uno::Exception &) {
        return {};
    }
}

// Starts soffice in a session of its own, so that it outlives the program and keeps the report
// open; returns its pid, or -1.
pid_t spawnOffice(const OfficeOptions &options)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return -1;
    QList<QByteArray> args{soffice.toLocal8Bit(), "--nologo", "--nodefault", "--norestore",
                           "--nolockcheck",
                           QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext")
                               .arg(options.pipeName)
                               .toLocal8Bit()};
    if (options.headless)
        args += {"--headless", "--invisible"};
    if (!options.profileDirectory.isEmpty()) {
        QDir().mkpath(options.profileDirectory);
        ::chmod(QFile::encodeName(options.profileDirectory).constData(), 0700);
        args.append("-env:UserInstallation=" +
                    QUrl::fromLocalFile(options.profileDirectory).toString(QUrl::FullyEncoded).toUtf8());
    }
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Double fork: the office is nobody's child here and needs no reaping.
    int pidPipe[2];
    if (::pipe(pidPipe) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::setsid();
        const pid_t office = ::fork();
        if (office == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close(pidPipe[0]);
            ::close(pidPipe[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        (void)!::write(pidPipe[1], &office, sizeof office);
        ::_exit(0);
    }
    ::close(pidPipe[1]);
    pid_t office = -1;
    if (::read(pidPipe[0], &office, sizeof office) != sizeof office)
        office = -1;
    ::close(pidPipe[0]);
    ::waitpid(child, nullptr, 0);
    return office;
}

} // namespace

CellValue UnoCellValue(const uno::Reference<table::XCell> &cell)
{
    switch (cell->getType()) {
    case table::CellContentType_EMPTY: return CellValue::empty();
    case table::CellContentType_VALUE: return CellValue::ofNumber(cell->getValue());
    default: return CellValue::ofText(FromOUString(query<text::XText>(cell)->getString()));
    }
}

uno::Reference<sheet::XSpreadsheetDocument> UnoDocumentOf(Workbook &workbook)
{
    auto *uno = dynamic_cast<UnoWorkbook *>(&workbook);
    if (!uno)
        throw Error(QStringLiteral("Книга открыта не в LibreOffice"));
    return uno->document();
}

OfficeOptions DefaultOfficeOptions()
{
    OfficeOptions options;
    const uid_t uid = ::getuid();
    options.pipeName = QStringLiteral("derbal-%1").arg(uid);
    options.headless = qEnvironmentVariableIsEmpty("DISPLAY") &&
                       qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (options.headless)
        options.profileDirectory = QDir::tempPath() + QStringLiteral("/derbal-office-%1").arg(uid);
    return options;
}

std::unique_ptr<SpreadsheetApplication> StartOffice(const OfficeOptions &options)
{
    if (uno::Reference<frame::XDesktop2> desktop = tryConnect(options); desktop.is())
        return std::make_unique<UnoApplication>(desktop);

    const pid_t office = spawnOffice(options);
    if (office < 0)
        throw Error(QStringLiteral("LibreOffice не установлен"));
    QElapsedTimer waited;
    waited.start();
    qint64 goneAt = -1;
    while (waited.elapsed() < options.timeoutMs) {
        if (uno::Reference<frame::XDesktop2> desktop = tryConnect(options); desktop.is())
            return std::make_unique<UnoApplication>(desktop);
        // An office already running with this profile takes the request over and the new one
        // ends at once; give that a moment before taking the end as a failure.
        if (goneAt < 0 && ::kill(office, 0) != 0)
            goneAt = waited.elapsed();
        if (goneAt >= 0 && waited.elapsed() - goneAt > 3000)
            break;
        QThread::msleep(50);
    }
    throw Error(QStringLiteral("LibreOffice не отвечает"));
}

void TerminateHeadlessOffice(const OfficeOptions &options)
{
    if (!options.headless)
        return;
    uno::Reference<frame::XDesktop2> desktop = tryConnect(options);
    if (!desktop.is())
        return;
    try {
        uno::Reference<container::XEnumeration> documents =
            desktop->getComponents()->createEnumeration();
        while (documents->hasMoreElements()) {
            uno::Reference<util::XModifiable> modifiable(documents->nextElement(), uno::UNO_QUERY);
            if (modifiable.is())
                modifiable->setModified(false);
            uno::Reference<util::XCloseable> closeable(modifiable, uno::UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
        }
        desktop->terminate();
    } catch (const lang::DisposedException &) {
        // The office went away while ending: that is what was asked.
    } catch (const uno::Exception &) {
    }
    desktop.clear();
    // Wait until it has stopped answering, so that its profile can be removed.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && tryConnect(options).is())
        QThread::msleep(100);
    QThread::msleep(300);
}
