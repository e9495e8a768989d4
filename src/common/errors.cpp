#include "errors.h"

#include "messages.h"

QString ErrorReportText(const QString &text)
{
    if (!text.isEmpty() && text.back().unicode() <= u'.')
        return text;
    return text + u'.';
}

void ShowErrorReport(MessageBoxes &boxes, const QString &text)
{
    boxes.error(ErrorReportText(text));
}
