#pragma once
// Thin continuous borders in the automatic colour around a block, and on request on every line
// between its cells.

#include "automation.h"

void DrawRangeBorders(Worksheet &sheet, const CellBlock &range, bool inner);
