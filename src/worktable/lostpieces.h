#pragma once
// Which rows' keys a step of the history took pieces from, so that their logs can be fitted to
// what the rows still hold.

#include <vector>

#include <QList>

#include "common/tallylog.h"
#include "history.h"
#include "lotrules/tallyjournal.h"

/// The keys whose rows lost pieces in the changes of a step and that have logs: a row reduced,
/// changed into another, or removed. Each once, in the order they came.
QList<RowKey> KeysThatLostPieces(const std::vector<TableChange> &changes,
                                 const TallyJournal &journal);
