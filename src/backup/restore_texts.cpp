/*
 * Words a restore's counts and failures in French, holding no state of its own. PreviewText
 * describes a plan before it runs; SummaryText describes the finished run, taking its opening from
 * SummaryTitle and one reason per failure from FailureReason. Numbers go through Counted so that
 * they agree with their nouns. The texts of the verified copy use Counted and FailureReason too,
 * so a change of wording here shows there as well.
 */
#include "backup/restore_texts.h"

#include "platform/restore_files.h"

namespace backup {

std::string Counted(long long count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count <= 1 ? singular : plural);
}

std::string PreviewText(const PreviewCounts& counts) {
    std::string text = Counted(counts.fresh, "nouveau", "nouveaux") + ", " +
                       Counted(counts.identical, "identique (ignoré)", "identiques (ignorés)") +
                       ", " + Counted(counts.older, "plus ancien ici", "plus anciens ici") + ", " +
                       Counted(counts.newer, "plus récent ici ⚠", "plus récents ici ⚠");
    // The four counts above appear even at zero; this one only when there is something to warn of.
    if (counts.otherKind > 0) {
        text +=
            ", " + Counted(counts.otherKind, "de nature différente ⚠", "de nature différente ⚠");
    }
    return text;
}

std::string SummaryTitle(const RestoreSummary& summary) {
    return summary.flushError == 0 ? "Restauration terminée" : "Restauration inachevée";
}

std::string FailureReason(const RestoreFailure& failure) {
    // The flags are tested before the error code, so a flagged failure gets the flag's words
    // whatever its `error` holds.
    if (failure.differs) {
        return "la copie relue sur le disque diffère de la sauvegarde";
    }
    if (failure.blocked) {
        return "son dossier n'a pu être restauré";
    }
    if (failure.unreadable) {
        return "illisible dans la sauvegarde";
    }
    switch (platform::CauseOf(failure.error)) {
        case platform::FailureCause::Changed:
            return "modifié ici depuis l'aperçu, laissé tel quel";
        case platform::FailureCause::DiskFull:
            return "disque plein";
        case platform::FailureCause::InUse:
            return "en cours d'utilisation";
        case platform::FailureCause::Denied:
            return "accès refusé";
        case platform::FailureCause::Exists:
            return "un élément de ce nom est apparu ici entre-temps";
        case platform::FailureCause::Missing:
            return "introuvable";
        case platform::FailureCause::Other:
            break;
    }
    // Reason in verify_copy.cpp compares against this exact sentence to put "copié" in its place:
    // change both together.
    return "n'a pu être restauré";
}

std::string SummaryText(const RestoreSummary& summary) {
    std::string text = SummaryTitle(summary) + " : " +
                       Counted(summary.restored, "restauré", "restaurés") + ", " +
                       Counted(summary.skipped, "ignoré", "ignorés") + ", " +
                       Counted(summary.keptBoth, "gardé en double", "gardés en double") + ", " +
                       Counted(summary.setAside, "mis de côté", "mis de côté");
    if (summary.recycled > 0) {
        text += "\r" + Counted(summary.recycled, "fichier remplacé est dans la corbeille",
                               "fichiers remplacés sont dans la corbeille");
    }
    // Depends on the check having run, not on its count: a verifying restore that confirmed
    // nothing still says "0 fichier vérifié sur le disque".
    if (summary.checked) {
        text += "\r" + Counted(summary.verified, "fichier vérifié sur le disque",
                               "fichiers vérifiés sur le disque");
    }
    if (summary.flushError != 0) {
        text += "\rL'écriture sur le disque n'a pu être achevée";
    }
    // Two failures give "2 échecs :" and then two lines, in the order of the list.
    if (!summary.failures.empty()) {
        text +=
            "\r" + Counted(static_cast<long long>(summary.failures.size()), "échec :", "échecs :");
        for (const RestoreFailure& failure : summary.failures) {
            text += "\r" + failure.relative + " : " + FailureReason(failure);
        }
    }
    return text;
}

}  // namespace backup
