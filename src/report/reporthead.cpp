#include "reporthead.h"

QString DetailLabel(DetailField field)
{
    // The numbered fields stand in the template as "Квартал №", the others with a colon.
    switch (field) {
    case DetailField::Quarter:
    case DetailField::Compartment:
    case DetailField::CuttingArea:
        return DetailFieldName(field);
    default:
        return DetailFieldName(field) + u':';
    }
}
