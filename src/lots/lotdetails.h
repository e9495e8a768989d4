#pragma once
// The details of a lot that head its report: where and by whom the timber was cut and measured,
// and when. They are the lot's own: a lot file keeps them, the report's head shows them.

#include <array>

#include <QDate>
#include <QString>

/// The fields of the details, in the order of the form, of a lot file and of the report's head.
enum class DetailField {
    Organization,
    Forestry,
    District,
    Quarter,
    Compartment,
    CuttingArea,
    CuttingKind,
    ForestUser,
    Place,
    MeasuredOn,
};

inline constexpr int DetailFieldCount = 10;

/// How a field is named in a lot file and on the form ("Лесничество").
QString DetailFieldName(DetailField field);

struct LotDetails {
    /// The texts of the fields, by DetailField; the date of measurement as yyyy-MM-dd, or empty.
    std::array<QString, DetailFieldCount> values;

    QString value(DetailField field) const { return values[static_cast<int>(field)]; }
    QString &value(DetailField field) { return values[static_cast<int>(field)]; }
    QDate measuredOn() const;
    bool isEmpty() const;
    bool operator==(const LotDetails &) const = default;
};

/// The date as the report writes it: «15» декабря 2026 г.
QString ReportDateText(const QDate &date);

/// The text of a field as the report's head shows it: the date written out, the others as typed.
QString DetailReportText(const LotDetails &details, DetailField field);
