/*
 * Builds a suggested name from the lot's path, runs the save dialog with three file types, and
 * adds an ending when the returned name has none.
 */
#include "reportfiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

QString AskReportPath(QWidget *parent, const QString &lotPath)
{
    // Only the last ending is replaced: "/lots/a.b.lot" suggests "/lots/a.b.pdf".
    const QString suggested = lotPath.isEmpty() ? QStringLiteral("отчёт.pdf")
                                                : QFileInfo(lotPath).absolutePath() + u'/' +
                                                      QFileInfo(lotPath).completeBaseName() +
                                                      QStringLiteral(".pdf");
    const QString pdf = QStringLiteral("Документ PDF (*.pdf)");
    const QString ods = QStringLiteral("Книга OpenDocument (*.ods)");
    const QString xlsx = QStringLiteral("Книга Excel (*.xlsx)");
    QString chosenType;
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить отчёт"), suggested,
                                     pdf + ";;" + ods + ";;" + xlsx, &chosenType);
    // An ending already typed stays, even if another type is chosen. Without one, a type that is
    // neither ods nor xlsx gives .pdf.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += chosenType == ods    ? QStringLiteral(".ods")
                : chosenType == xlsx ? QStringLiteral(".xlsx")
                                     : QStringLiteral(".pdf");
    return path;
}
