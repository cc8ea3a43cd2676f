// The French texts of the restore: its preview, its summary and the reason of each failure.
#pragma once

#include <string>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"

namespace backup {

// "12 nouveaux, 3 identiques (ignorés), 2 plus anciens ici, 1 plus récent ici ⚠", with
// ", 1 de nature différente ⚠" after it when a file and a folder share a name.
std::string PreviewText(const PreviewCounts& counts);

// The title of the summary: "Restauration terminée" once everything is durable, otherwise
// "Restauration inachevée".
std::string SummaryTitle(const RestoreSummary& summary);
// "Restauration terminée : 12 restaurés, 3 ignorés, 1 gardé en double, 0 mis de côté", then
// one line each for the live files sent to the recycle bin, the files verified and every
// failure ("<chemin> : <raison>"), lines separated by "\r".
std::string SummaryText(const RestoreSummary& summary);

// Why the entry failed, in a few French words.
std::string FailureReason(const RestoreFailure& failure);

// "N nom" or "N noms", by French agreement (0 and 1 take the singular).
std::string Counted(long long count, const char* singular, const char* plural);

}  // namespace backup
