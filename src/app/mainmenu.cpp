/*
 * Builds the main window's whole menu in one pass and hands it back as a plain struct of pointers.
 * Items inside the menus go through a small helper that adds each to its menu and gives it an
 * object name. Nothing is connected here, so the items do nothing until the window wires them. The
 * order of the calls is the order on screen, and the starting states set here, disabled items and
 * a hidden table menu, are changed later by the window. The struct owns nothing: the menus and
 * actions belong to their Qt parents.
 */
#include "mainmenu.h"

#include <QMainWindow>
#include <QMenuBar>

#include "common/material.h"
#include "recentlotsmenu.h"

namespace {

// The menu owns the action it creates, so the returned pointer is good only as long as the menu
// lives. The name is read as Latin-1 and has to stay within it; the caption is a QString and can
// hold Cyrillic.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

MainMenu BuildMainMenu(QMainWindow *window)
{
    MainMenu m;
    m.bar = window->menuBar();
    m.bar->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar inside the window on platforms that would otherwise move it into the desktop's
    // shared menu bar.
    m.bar->setNativeMenuBar(false);

    m.file = m.bar->addMenu(QStringLiteral("&Файл"));
    m.file->setObjectName(QStringLiteral("FileMenu"));
    m.openLot = menuItem(m.file, "OpenLotItem", QStringLiteral("&Открыть партию…"));
    m.openLot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m.saveLot = menuItem(m.file, "SaveLotItem", QStringLiteral("&Сохранить партию"));
    m.saveLot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m.saveLotAs = menuItem(m.file, "SaveLotAsItem", QStringLiteral("Сохранить партию &как…"));
    m.saveLotAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m.recentLots = new RecentLotsMenu(m.file);
    // Inserted before the save item, so the order on screen is open, recent lots, save, save as.
    // The save item must therefore exist by now.
    m.file->insertMenu(m.saveLot, m.recentLots);
    m.file->addSeparator();
    m.import = menuItem(m.file, "ImportItem", QStringLiteral("&Импорт замеров…"));
    m.import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    m.import->setToolTip(QStringLiteral("Брёвна из файла харвестера (.hpr) или списка брёвен "
                                        "(.csv, .txt) добавить в партию"));
    m.lotDetails = menuItem(m.file, "LotDetailsItem", QStringLiteral("Сведения о &партии…"));
    m.saveReport = menuItem(m.file, "SaveReportItem", QStringLiteral("Сохранить о&тчёт…"));
    // There is nothing to save or to describe before the first material.
    for (QAction *action : {m.saveLot, m.saveLotAs, m.lotDetails, m.saveReport, m.import})
        action->setEnabled(false);

    m.edit = m.bar->addMenu(QStringLiteral("&Правка"));
    m.edit->setObjectName(QStringLiteral("EditMenu"));
    m.undo = menuItem(m.edit, "UndoItem", QStringLiteral("&Отменить"));
    m.undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m.redo = menuItem(m.edit, "RedoItem", QStringLiteral("&Повторить"));
    // The first of the two is the primary shortcut, the one shown beside the item; Ctrl+Y works as
    // well.
    m.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m.undo->setEnabled(false);
    m.redo->setEnabled(false);

    m.help = m.bar->addMenu(QStringLiteral("&? "));
    m.help->setObjectName(QStringLiteral("N10"));
    m.about = menuItem(m.help, "N11", QStringLiteral("О программе..."));

    m.material = m.bar->addMenu(QStringLiteral("&Материал"));
    m.material->setObjectName(QStringLiteral("N1"));
    m.whips = menuItem(m.material, "N16", MaterialMenuCaption(Material::Whips));
    m.roundwood = menuItem(m.material, "N2", MaterialMenuCaption(Material::Roundwood));
    m.poles = menuItem(m.material, "N5", MaterialMenuCaption(Material::Poles));
    m.smallWood = menuItem(m.material, "N8", MaterialMenuCaption(Material::SmallWood));
    m.firewood = menuItem(m.material, "N3", MaterialMenuCaption(Material::Firewood));
    m.unedgedBoards = menuItem(m.material, "N6", QStringLiteral("&Необрезная доска"));
    m.edgedBoards =
        menuItem(m.material, "N7", QStringLiteral("&Обрезная доска и острокантный брус"));

    m.table = m.bar->addMenu(QStringLiteral("&Таблица"));
    m.table->setObjectName(QStringLiteral("N13"));
    // A QMenu's own visibility is that of its popup, so the entry in the bar is hidden through its
    // menuAction. The window shows it again through the same action.
    m.table->menuAction()->setVisible(false);
    m.insertRow = menuItem(m.table, "N14", QStringLiteral("&Вставить ещё одну строку"));
    m.insertRow->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    m.deleteRow = menuItem(m.table, "N15", QStringLiteral("&Удалить текущую строку"));
    m.deleteRow->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    m.deleteRow->setEnabled(false);
    m.table->addSeparator();
    m.tally = menuItem(m.table, "TallyItem", QStringLiteral("&Пересчёт"));
    m.tally->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m.tally->setCheckable(true);
    m.mergeRows =
        menuItem(m.table, "MergeRowsItem", QStringLiteral("&Объединить одинаковые строки"));
    m.tallySounds = menuItem(m.table, "TallySoundsItem", QStringLiteral("&Звуки пересчёта"));
    m.tallySounds->setCheckable(true);
    m.journal = menuItem(m.table, "JournalItem", QStringLiteral("&Журнал"));
    m.journal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    m.distribution =
        menuItem(m.table, "DistributionItem", QStringLiteral("&Распределение по диаметрам…"));

    // Added to the bar itself and not to a menu, so a single click triggers it.
    m.exit = m.bar->addAction(QStringLiteral("Выход"));
    m.exit->setObjectName(QStringLiteral("N12"));
    return m;
}
