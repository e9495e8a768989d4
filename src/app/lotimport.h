#pragma once
// The import of measured logs into the lot on the table, as the window offers it ("Импорт
// замеров…", a file dropped on it): the file looked at, read with its progress shown, the
// import dialog answered, the logs added in one step of undo, and what happened said in the
// window's status line. The reading and the placing are the imports library's.

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "common/material.h"
#include "imports/importfile.h"

class ImportDialog;
class QWidget;
class WorkTable;

class LotImport : public QObject {
  public:
    LotImport(WorkTable &table, QWidget *window);

    /// Asks for a file of measured logs ("Импорт замеров…"); a test answers it.
    std::function<QString()> askPath;
    /// Answers the import dialog in place of the user (a test); true adds the logs.
    std::function<bool(ImportDialog &)> choose;
    /// Shows what happened in the window's status line, for the time given.
    std::function<void(const QString &message, int timeoutMs)> showStatus;
    /// Asks which material a lot started for the file is of (a list of the materials); nothing
    /// when the user cancels. A test answers it.
    std::function<std::optional<Material>()> askMaterial;
    /// Starts a table of the material as its menu command does (asking about unsaved changes).
    std::function<void(Material)> startMaterial;

    /// Asks for the file, then imports it.
    void importChosen();
    /// Reads the file of measured logs and, as the import dialog is answered, adds them to the
    /// lot in one step of undo. Before the first material, the material is asked first and its
    /// table started (a file dropped on a window just opened).
    void importFile(const QString &path);

  private:
    MeasuredLogs readMeasurements(const QString &path, const ImportFileKind &kind,
                                  const std::optional<LogListLayout> &layout, QWidget *over);

    WorkTable &table_;
    QWidget *window_;
};
