#include "fileops/restore_preview.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

#include "app/ids.h"
#include "backup/restore_names.h"
#include "backup/restore_texts.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/table.h"
#include "platform/toolkit.h"
#include "platform/windows.h"

namespace vireo {
namespace {

constexpr char kTitle[] = "Restaurer vers l'autre panneau";
constexpr char kFromPrefix[] = "Depuis la sauvegarde : ";
constexpr char kToPrefix[] = "\rVers : ";
constexpr char kComputing[] = "Calcul de l'aperçu en cours...";
constexpr char kNewerCaption[] =
    "Plus récents ici que dans la sauvegarde (un remplacement y perdrait des modifications) :";
constexpr char kNoNewer[] = "Aucun fichier n'est plus récent ici que dans la sauvegarde.";
constexpr char kNewerTableName[] = "Fichiers plus récents ici";
constexpr char kRuleCaption[] = "Pour ce qui existe déjà ici :";
constexpr char kRuleIgnore[] = "&Ignorer les fichiers existants";
constexpr char kRuleOlder[] = "Remplacer seulement les plus &anciens";
constexpr char kRuleKeepBothStart[] = "&Garder les deux (le fichier restauré est nommé « ";
constexpr char kRuleKeepBothEnd[] = " »)";
constexpr char kRuleAll[] = "Remplacer &tout, les plus récents aussi";
constexpr char kVerify[] = "&Vérifier les copies (relues sur le disque et comparées)";
constexpr char kSafety[] =
    "Un fichier remplacé va d'abord à la corbeille ou, là où il n'y en a pas, est renommé à "
    "côté de lui : rien n'est supprimé.";
constexpr char kStart[] = "Restaurer";
constexpr char kCancel[] = "Annuler";

constexpr int kClientWidth = 620;
constexpr int kClientHeight = 522;
constexpr int kMargin = 10;
constexpr int kInnerWidth = kClientWidth - 2 * kMargin;
constexpr int kRuleGroup = 1;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;
// How often the loop looks whether the plan has come, while it waits for the user.
constexpr int kPlanPollMs = 15;

// The plan, handed from its thread to the window's. The thread may outlive the window (the
// user cancelled): it owns its share and drops the plan nobody wants.
struct PendingPlan {
    std::mutex mutex;
    std::optional<backup::RestorePlan> plan;  // guarded by mutex
};

struct RuleButton {
    int id;
    backup::RestoreRule rule;
};
constexpr RuleButton kRuleButtons[] = {
    {ids::kRestoreRuleIgnore, backup::RestoreRule::IgnoreExisting},
    {ids::kRestoreRuleOlder, backup::RestoreRule::ReplaceOlder},
    {ids::kRestoreRuleKeepBoth, backup::RestoreRule::KeepBoth},
    {ids::kRestoreRuleAll, backup::RestoreRule::ReplaceAll},
};
// Nothing that exists here changes unless the user chooses so.
constexpr int kDefaultRule = ids::kRestoreRuleIgnore;

// A file's time as the local clock shows it, to the second: the newer file may be newer by a
// few seconds only.
std::string ShownTime(std::int64_t nanoseconds) {
    constexpr std::int64_t kPerSecond = 1'000'000'000;
    std::int64_t seconds = nanoseconds / kPerSecond;
    if (nanoseconds % kPerSecond < 0) {
        --seconds;
    }
    const auto time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    if (local == nullptr) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local->tm_mday,
                  local->tm_mon + 1, local->tm_year + 1900, local->tm_hour, local->tm_min,
                  local->tm_sec);
    return text;
}

std::string CountsText(const backup::RestorePlan& plan) {
    std::string text = backup::PreviewText(plan.counts);
    if (!plan.unreadable.empty()) {
        text += "\r" + backup::Counted(static_cast<long long>(plan.unreadable.size()),
                                       "dossier illisible dans la sauvegarde, laissé de côté",
                                       "dossiers illisibles dans la sauvegarde, laissés de côté");
    }
    return text;
}

// Top to bottom, the order of the keyboard focus and of the screen reader.
void CreateControls(const RestoreRequest& request, const backup::LocalMoment& when,
                    const std::optional<backup::RestorePlan>& plan) {
    using platform::CreateTextLabel;
    int y = 8;
    // Three lines: long paths wrap.
    CreateTextLabel(ids::kRestoreFolders, kMargin, y, kInnerWidth, 50,
                    kFromPrefix + request.backupFolder + kToPrefix + request.liveFolder, 0);
    y += 56;
    CreateTextLabel(ids::kRestoreCounts, kMargin, y, kInnerWidth, 36, kComputing, 0);
    y += 42;
    CreateTextLabel(ids::kRestoreNewerCaption, kMargin, y, kInnerWidth, 20, std::string(), 0);
    y += 22;
    constexpr int kDateWidth = 150;
    constexpr int kScrollBarRoom = 24;
    platform::CreateTable(ids::kRestoreNewerTable, kMargin, y, kInnerWidth, 150,
                          {{"Nom", kInnerWidth - 2 * kDateWidth - kScrollBarRoom},
                           {"Modifié ici", kDateWidth},
                           {"Dans la sauvegarde", kDateWidth}},
                          {[&plan](int row, int column) -> std::string {
                               const std::size_t entry =
                                   plan->newerLive[static_cast<std::size_t>(row)];
                               switch (column) {
                                   case 0:
                                       return backup::LiveRelative(*plan, entry);
                                   case 1:
                                       return ShownTime(plan->entries[entry].live.modified);
                                   default:
                                       return ShownTime(plan->entries[entry].backup.modified);
                               }
                           },
                           {}},
                          platform::kBorderSunken | platform::kGridLines);
    platform::SetAccessibleText(ids::kRestoreNewerTable, kNewerTableName);
    y += 160;
    CreateTextLabel(ids::kRestoreRuleCaption, kMargin, y, kInnerWidth, 20, kRuleCaption, 0);
    y += 22;
    const std::string keepBoth =
        kRuleKeepBothStart + backup::RestoredName("photo.jpg", false, when) + kRuleKeepBothEnd;
    const char* const texts[] = {kRuleIgnore, kRuleOlder, keepBoth.c_str(), kRuleAll};
    for (std::size_t i = 0; i < std::size(kRuleButtons); ++i) {
        const int id = kRuleButtons[i].id;
        platform::CreateRadioButton(id, kMargin + 10, y, kInnerWidth - 10, 22, texts[i], kRuleGroup,
                                    id == kDefaultRule);
        y += 24;
    }
    y += 8;
    platform::CreateCheckBox(ids::kRestoreVerify, kMargin, y, kInnerWidth, 22, kVerify, false);
    y += 30;
    CreateTextLabel(ids::kRestoreSafety, kMargin, y, kInnerWidth, 36, kSafety, 0);
    const int buttonsY = kClientHeight - kMargin - kButtonHeight;
    platform::CreatePushButton(ids::kRestoreStart,
                               kClientWidth - kMargin - 2 * kButtonWidth - kMargin, buttonsY,
                               kButtonWidth, kButtonHeight, kStart);
    platform::CreatePushButton(ids::kRestoreCancel, kClientWidth - kMargin - kButtonWidth, buttonsY,
                               kButtonWidth, kButtonHeight, kCancel);
}

// The plan has come: the window shows it.
void ShowPlan(const backup::RestorePlan& plan) {
    platform::SetControlText(ids::kRestoreCounts, CountsText(plan));
    platform::SetControlText(ids::kRestoreNewerCaption,
                             plan.newerLive.empty() ? kNoNewer : kNewerCaption);
    platform::SetTableRowCount(ids::kRestoreNewerTable, static_cast<int>(plan.newerLive.size()));
}

std::optional<backup::RestorePlan> TakePlan(PendingPlan& pending) {
    const std::lock_guard lock(pending.mutex);
    return std::exchange(pending.plan, std::nullopt);
}

enum class Answer { None, Restore, Cancel };

// What the event just taken means for the window. Reports of the file lists (a re-listing,
// its change) are kept in `deferred` for the main loop; every other event of the main window
// is input, which it takes none of while the preview shows.
Answer AnswerOf(platform::EventKind kind, std::vector<platform::Event>& deferred) {
    const platform::Event& event = platform::CurrentEvent();
    switch (kind) {
        case platform::EventKind::CloseRequest:
            // Whichever window was asked to close, only the preview goes, as the About window
            // does; the main window needs a new request once the main loop is back.
            return Answer::Cancel;
        case platform::EventKind::KeyPressed:
            if (event.window != ids::kRestorePreviewWindow ||
                event.key != platform::KeyStroke{platform::Key::Enter}) {
                return Answer::None;
            }
            // As in a dialog: Enter presses the button that has the focus, else the default one.
            return event.source == ids::kRestoreCancel ? Answer::Cancel : Answer::Restore;
        case platform::EventKind::ControlEvent:
            if (event.source == ids::kRestoreStart) {
                return Answer::Restore;
            }
            if (event.source == ids::kRestoreCancel) {
                return Answer::Cancel;
            }
            if (event.source == ids::kLeftList || event.source == ids::kRightList) {
                deferred.push_back(event);
            }
            return Answer::None;
        default:
            return Answer::None;
    }
}

backup::RestoreRule ChosenRule() {
    for (const RuleButton& button : kRuleButtons) {
        if (platform::IsControlChecked(button.id)) {
            return button.rule;
        }
    }
    return backup::RestoreRule::IgnoreExisting;
}

}  // namespace

std::optional<RestoreChoice> AskRestoreChoice(const RestoreRequest& request) {
    const backup::LocalMoment when = backup::LocalNow();
    auto pending = std::make_shared<PendingPlan>();
    platform::RunDetached([pending, request] {
        backup::RestorePlan plan =
            backup::PlanRestore(request.backupFolder, request.items, request.liveFolder);
        const std::lock_guard lock(pending->mutex);
        pending->plan = std::move(plan);
    });

    // The table reads the plan while the window lives: it lives here, longer than the window.
    std::optional<backup::RestorePlan> plan;
    // Modal in effect: the main window takes no input while the preview shows.
    platform::SetWindowEnabled(ids::kMainWindow, false);
    if (platform::OpenOwnedWindow(ids::kRestorePreviewWindow, ids::kMainWindow, kClientWidth,
                                  kClientHeight, kTitle,
                                  platform::kWindowSystemMenu | platform::kWindowCentered |
                                      platform::kWindowClosedByEscape) < 0) {
        platform::SetWindowEnabled(ids::kMainWindow, true);
        return std::nullopt;
    }
    platform::UseWindowForControls(ids::kRestorePreviewWindow);
    CreateControls(request, when, plan);
    // A window of its own may be enabled although its owner is not (on some toolkits the
    // owner's state passes to what it owns).
    platform::SetWindowEnabled(ids::kRestorePreviewWindow, true);
    platform::DeliverKeyStrokes(ids::kRestorePreviewWindow, {{platform::Key::Enter}});
    platform::MarkDefaultButton(ids::kRestoreStart);
    platform::FocusControl(kDefaultRule);

    std::vector<platform::Event> deferred;
    Answer answer = Answer::None;
    for (;;) {
        const platform::EventKind kind =
            plan ? platform::WaitForEvent() : platform::WaitForEventFor(kPlanPollMs);
        // "Restaurer" pressed before the plan showed restores nothing: the user has not seen it.
        const bool shown = plan.has_value();
        answer = kind == platform::EventKind::None ? Answer::None : AnswerOf(kind, deferred);
        if (answer == Answer::Cancel || (answer == Answer::Restore && shown)) {
            break;
        }
        if (!plan && (plan = TakePlan(*pending))) {
            ShowPlan(*plan);
        }
    }
    std::optional<RestoreChoice> choice;
    if (answer == Answer::Restore) {
        choice.emplace();
        choice->options.rule = ChosenRule();
        choice->options.verify = platform::IsControlChecked(ids::kRestoreVerify);
        choice->options.when = when;
    }
    // Enabled first, the main window is the one the system activates when its preview goes;
    // where the system leaves that to the program, the program does it, as a dialog's end does.
    platform::SetWindowEnabled(ids::kMainWindow, true);
    platform::CloseWindowById(ids::kRestorePreviewWindow);
    platform::ActivateWindowById(ids::kMainWindow);
    platform::UseWindowForControls(ids::kMainWindow);
    if (choice) {
        choice->plan = std::move(*plan);
    }
    for (const platform::Event& event : deferred) {
        platform::PostEvent(event);
    }
    return choice;
}

}  // namespace vireo
