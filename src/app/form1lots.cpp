// The main window's lots: lot files opened and saved, the title that names them, the recovery
// file written after every change, the question before unsaved changes are dropped.

#include "form1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QToolButton>

#include "common/errors.h"
#include "common/itemcolumns.h"
#include "common/messages.h"
#include "common/tablestate.h"
#include "common/textgrid.h"
#include "lots/autosave.h"
#include "picklist.h"
#include "stringgrid.h"
#include "tables/loaders.h"
#include "tables/lookup.h"
#include "tables/tablepaths.h"
#include "tables/tablerow.h"

namespace {

const QString Title = QStringLiteral("Дербаль v. 2.0");

} // namespace

QString LotFileFilter()
{
    return QStringLiteral("Партии лесоматериалов (*.tsv);;Все файлы (*)");
}

// Bundles the grid's rows with RowCategories, which pairs with them by index. With no material
// chosen yet the lot counts as Roundwood.
Lot TForm1::CurrentLot() const
{
    Lot lot;
    lot.material = CurrentMaterial.value_or(Material::Roundwood);
    lot.rows = SGrid->dataRows();
    lot.categories = RowCategories;
    return lot;
}

// LotModified is asked only when a table exists, so an empty window never shows the star.
void TForm1::updateTitle()
{
    // "Дербаль v. 2.0 — партия.tsv*": the lot's file, and a star while it has unsaved changes.
    const bool modified = TableExists && LotModified();
    QString title = Title;
    if (!LotPath.isEmpty())
        title += QStringLiteral(" — ") + QFileInfo(LotPath).fileName();
    setWindowTitle(modified ? title + u'*' : title);
}

// The autosave is told once per value of generation_: a second call without a new change skips it
// and only refreshes the title.
void TForm1::afterLotChange()
{
    if (TableExists && generation_ != autosaved_) {
        autosaved_ = generation_;
        autosave_->changed();
    }
    updateTitle();
}

// An unset AskOpenPath and an empty answer end alike: nothing is opened.
void TForm1::OpenLotClick()
{
    const QString path = AskOpenPath ? AskOpenPath() : QString();
    if (!path.isEmpty())
        OpenLot(path);
}

void TForm1::SaveLotClick()
{
    if (LotPath.isEmpty())
        SaveLotAsClick();
    else
        SaveLot(LotPath);
}

void TForm1::SaveLotAsClick()
{
    const QString path = AskSavePath ? AskSavePath() : QString();
    if (!path.isEmpty())
        SaveLot(path);
}

// Returns false when there is no table, else what RunAction reports. The path and the saved
// generation are set after SaveLotFile, so an error thrown while writing leaves the lot under its
// old name and still unsaved.
bool TForm1::SaveLot(const QString &path)
{
    if (!TableExists)
        return false;
    return RunAction([&] {
        SaveLotFile(path, CurrentLot());
        LotPath = QFileInfo(path).absoluteFilePath();
        savedGeneration_ = generation_;
        restored_ = false;
        updateTitle();
    });
}

// True means the caller may drop the current lot: nothing was unsaved, the save succeeded, or the
// user answered No. Cancel, an empty path and a failed save all give false.
bool TForm1::maybeSave()
{
    if (!TableExists || !LotModified())
        return true;
    switch (Messages().question(QStringLiteral("Сохранить изменения в партии?"), true)) {
    case Answer::Yes: {
        // A lot that has a file is saved there without asking. Without a file and without
        // AskSavePath the path stays empty, which counts as not saved.
        const QString path = LotPath.isEmpty() && AskSavePath ? AskSavePath() : LotPath;
        return !path.isEmpty() && SaveLot(path);
    }
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

// The question comes before the file is read, and a file that does not parse is reported before
// applyLot runs, so the lot on screen stays.
bool TForm1::OpenLot(const QString &path)
{
    if (!maybeSave())
        return false;
    LotParse parse = ReadLotFile(path);
    if (!parse.ok()) {
        ShowErrorReport(LotErrorText(path, parse));
        return false;
    }
    return applyLot(std::move(parse.lot), QFileInfo(path).absoluteFilePath());
}

// Works in three stages: refuse what the tables cannot serve, recompute volumes in a grid held in
// memory, then replace the window's state. A refusal returns false before any member is changed.
// An empty path marks a lot that has no file of its own.
bool TForm1::applyLot(Lot lot, const QString &path)
{
    const QString shownPath = path.isEmpty() ? QStringLiteral("восстановленной партии") : path;
    // Wraps the reason in a LotParse, so a refusal reads like a parse error with its line. Row
    // index r is zero-based: with r = 0 the line named is the first after LotLinesBeforeRows.
    const auto refuse = [&](int line, const QString &why) {
        LotParse parse;
        parse.line = line;
        parse.error = why;
        ShowErrorReport(LotErrorText(shownPath, parse));
        return false;
    };
    // What the tables must know before anything on screen changes.
    for (qsizetype r = 0; r < lot.rows.size(); ++r)
        if (!LBPorods.items.contains(lot.rows[r].value(SpeciesCol)))
            return refuse(LotLinesBeforeRows + static_cast<int>(r) + 1,
                          QStringLiteral("породы «%1» нет в списке пород %2")
                              .arg(lot.rows[r].value(SpeciesCol), SpeciesListPath));
    // Whips pick a table per row by species, so only the other materials have one table whose
    // presence can be checked here.
    const bool whips = lot.material == Material::Whips;
    if (!whips && !RegularFileExists(materialTablePath(lot.material)))
        return refuse(
            2, QStringLiteral("нет таблицы объёмов %1").arg(materialTablePath(lot.material)));

    // The volumes are recomputed from the tables now beside the program, each table read once.
    MemoryGrid grid(ItemColumnHeadings, std::move(lot.rows));
    // The rows were moved out of the lot, so from here on they are reached through this reference;
    // lot.material and lot.categories are still valid.
    QList<QStringList> &rows = grid.rows;
    QHash<QString, std::shared_ptr<LoadedVolumeTable>> tables;
    QHash<QString, QString> unreadable; // table → why it could not be read
    QString firstFailure;
    int changed = 0;
    // The loop below sets these three members for the row being computed, so the values of the lot
    // still on screen are kept and put back after it.
    const bool rememberedWhips = WhipsMode;
    const bool rememberedCategories = HasCategoryTable;
    const uint8_t rememberedCategory = CategoryNumber;
    WhipsMode = whips;
    for (int r = 1; r <= rows.size(); ++r) {
        grid.setRow(r);
        QString table = materialTablePath(lot.material);
        if (whips) {
            // SpeciesIndexOf counts from zero and the table names from one: index 9 gives n = 10,
            // the last with a category table, and index 10 gives 11, without one.
            const int n = SpeciesIndexOf(rows[r - 1].value(SpeciesCol)) + 1;
            HasCategoryTable = n <= 10;
            // A category list shorter than the rows yields 0 for the missing ones.
            CategoryNumber = static_cast<uint8_t>(lot.categories.value(r - 1));
            table = TableDirectoryPath + VolumeTableName(n);
        }
        // Kept before WriteRowVolume overwrites the cells: needed both to restore a failed row and
        // to count the changed ones.
        const QString savedUnit = rows[r - 1].value(UnitVolumeCol);
        const QString savedTotal = rows[r - 1].value(RowVolumeCol);
        try {
            // A table that could not be read is not tried again for every row.
            if (const auto failed = unreadable.constFind(table); failed != unreadable.cend())
                throw Error(*failed);
            // The lookup inserts an empty pointer for a new table. If loading throws, that entry
            // is removed and the reason kept; the rethrow leaves this block, so the dangling
            // reference is not touched again.
            std::shared_ptr<LoadedVolumeTable> &loaded = tables[table];
            if (!loaded) {
                try {
                    loaded = std::make_shared<LoadedVolumeTable>(table);
                } catch (const Error &e) {
                    tables.remove(table);
                    unreadable.insert(table, e.text());
                    throw;
                }
            }
            WriteRowVolume(grid, r,
                           loaded->unitVolume(LookupLengthKey(grid, r),
                                              grid.cell(DiameterCol, r).left(CellLength)));
        } catch (const Error &e) {
            if (firstFailure.isEmpty())
                firstFailure = e.text();
            // With the file's values back in both cells, the comparison below finds no difference,
            // so a failed row is not counted as changed.
            grid.setCell(UnitVolumeCol, r, savedUnit);
            grid.setCell(RowVolumeCol, r, savedTotal);
        }
        if (grid.cell(UnitVolumeCol, r) != savedUnit || grid.cell(RowVolumeCol, r) != savedTotal)
            ++changed;
    }
    WhipsMode = rememberedWhips;
    HasCategoryTable = rememberedCategories;
    CategoryNumber = rememberedCategory;

    // The material as its command sets it, without the question: the lot replaces the table.
    RunAction([&] {
        // Set again, now for good: the restore above brought back the mode of the replaced lot.
        WhipsMode = whips;
        TableExists = true;
        CurrentMaterial = lot.material;
        N13->menuAction()->setVisible(true);
        if (!whips)
            CurrentTablePath = materialTablePath(lot.material);
        warnAboutTableFaults();
        // For whips no length or diameter list is loaded here, since there is no single table to
        // take them from.
        if (!whips) {
            LoadLengthList(CurrentTablePath, LBLens);
            LoadDiameterList(CurrentTablePath, LBDiams);
        }
        showMaterialName(lot.material);
    });
    SGrid->setDataRows(rows);
    RowCategories = lot.categories;
    // Cut or padded to one category per row, which the pairing by index relies on.
    RowCategories.resize(rows.size());
    showTable();
    N15->setEnabled(rows.size() > 1);
    SpeedButton2->setEnabled(rows.size() > 1);
    // The first cell becomes current as a click on it would make it, lists and all (the new
    // rows have no current cell yet).
    RunAction([&] {
        SGrid->setRow(1);
        SGrid->setCol(0);
    });
    RecalcTotals();
    LotPath = path;
    // Taken after the rows and totals are in place, so changes counted while filling the window do
    // not make the lot look unsaved.
    savedGeneration_ = generation_;
    restored_ = false;
    afterLotChange();

    if (changed > 0 || !firstFailure.isEmpty()) {
        QString text;
        if (changed > 0)
            text = QStringLiteral("Объёмы строк партии пересчитаны по таблицам, что лежат при "
                                  "программе: в %1 из %2 строк они не те, что записаны в файле "
                                  "(таблицы изменились с тех пор).")
                       .arg(changed)
                       .arg(rows.size());
        if (!firstFailure.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QStringLiteral("Часть объёмов не пересчитана и оставлена как в файле: ") +
                    firstFailure;
        Messages().plain(text);
    }
    // Rows that could not be recomputed do not refuse the lot; they are only reported.
    return true;
}

// A recovery file that is unreadable, declined or refused by applyLot is passed to
// KeepRecoveryAside; only a restored lot returns without that.
void TForm1::OfferRecovery()
{
    const QString path = autosave_->path();
    if (!QFileInfo::exists(path))
        return;
    const QString time =
        QFileInfo(path).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    LotParse parse = ReadLotFile(path);
    if (!parse.ok()) {
        const QString aside = KeepRecoveryAside(path);
        Messages().plain(QStringLiteral("Партия, не сохранённая при прошлом завершении программы "
                                        "(%1), не читается: %2. Файл оставлен как %3.")
                             .arg(time, LotErrorText(path, parse), aside));
        return;
    }
    const Answer answer = Messages().question(
        QStringLiteral("Прошлая работа с программой завершилась, не сохранив партию: %1, строк: "
                       "%2 (%3). Восстановить её?")
            .arg(time)
            .arg(parse.lot.rows.size())
            .arg(MaterialName(parse.lot.material)),
        false);
    if (answer == Answer::Yes && applyLot(std::move(parse.lot), QString())) {
        // Restored, but in no file of its own: it is still to be saved.
        restored_ = true;
        updateTitle();
        return;
    }
    KeepRecoveryAside(path);
}

// The recovery file is cleared only once maybeSave agrees; a close that is called off keeps it.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    // A normal end: the recovery file goes.
    autosave_->clear();
    event->accept();
}
