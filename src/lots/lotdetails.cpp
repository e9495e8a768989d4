/*
 * Names the detail fields and gives their texts for the report. The date is kept as ISO text,
 * parsed on each request and only then written out in Russian.
 */
#include "lotdetails.h"

#include <algorithm>

// The lot file reader compares these names exactly, so rewording one makes lot files already
// written with it fail to open.
QString DetailFieldName(DetailField field)
{
    switch (field) {
    case DetailField::Organization:
        return QStringLiteral("Организация");
    case DetailField::Forestry:
        return QStringLiteral("Лесничество");
    case DetailField::District:
        return QStringLiteral("Участковое");
    case DetailField::Quarter:
        return QStringLiteral("Квартал №");
    case DetailField::Compartment:
        return QStringLiteral("Выдел №");
    case DetailField::CuttingArea:
        return QStringLiteral("Лесосека №");
    case DetailField::CuttingKind:
        return QStringLiteral("Вид рубки");
    case DetailField::ForestUser:
        return QStringLiteral("Лесопользователь");
    case DetailField::Place:
        return QStringLiteral("Место обмера");
    case DetailField::MeasuredOn:
        break;
    }
    // MeasuredOn breaks out to this return, so every path gives a name.
    return QStringLiteral("Дата обмера");
}

QDate LotDetails::measuredOn() const
{
    // Empty or malformed text gives an invalid date, which ReportDateText turns into an empty
    // text.
    return QDate::fromString(value(DetailField::MeasuredOn), Qt::ISODate);
}

bool LotDetails::isEmpty() const
{
    return std::all_of(values.begin(), values.end(),
                       [](const QString &value) { return value.isEmpty(); });
}

QString ReportDateText(const QDate &date)
{
    static const char16_t *const months[] = {u"января",   u"февраля", u"марта",  u"апреля",
                                             u"мая",      u"июня",    u"июля",   u"августа",
                                             u"сентября", u"октября", u"ноября", u"декабря"};
    // Must come before the month lookup: an invalid date has month 0, which would read months[-1].
    if (!date.isValid())
        return {};
    return QStringLiteral("«%1» %2 %3 г.")
        .arg(date.day())
        .arg(QString::fromUtf16(months[date.month() - 1]))
        .arg(date.year());
}

QString DetailReportText(const LotDetails &details, DetailField field)
{
    if (field == DetailField::MeasuredOn)
        return ReportDateText(details.measuredOn());
    return details.value(field);
}
