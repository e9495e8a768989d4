#pragma once
// "Сохранить отчёт…": where the report goes and as what (PDF, OpenDocument or Excel workbook).

#include <QString>

class QWidget;

/// Asks for the report's file, suggested beside the lot's file and named after it (else
/// "отчёт.pdf"); a name without an ending takes the type chosen. Empty when cancelled.
QString AskReportPath(QWidget *parent, const QString &lotPath);
