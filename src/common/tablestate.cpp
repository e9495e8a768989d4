/*
 * Defines the current-table globals; ResetTableState gives them again the values they start with.
 */
#include "tablestate.h"

QString CurrentTablePath;
bool WhipsMode = false;
bool HasCategoryTable = false;
uint8_t CategoryNumber = 0;
double GrandTotal = 0;

void ResetTableState()
{
    CurrentTablePath = QString();
    WhipsMode = false;
    HasCategoryTable = false;
    CategoryNumber = 0;
    GrandTotal = 0;
}
