// "Comparer les deux panneaux": the folders the two panels show, compared below them in the
// background (the left panel's as the left side, the backup; the right panel's as the live
// folder), a mark on each row of both lists and the counts in the compare's window. On from
// the command until the same command, or the closing of its window, turns it off; a navigation
// of either panel compares the new pair, and a re-list compares again.
#pragma once

#include "app/state.h"
#include "backup/compare_state.h"

namespace vireo {

// Turns the compare on, or off when it is on.
void ComparePanels(PanelPair panel);
bool IsCompareOn();
// The options the compare's window offers, as chosen now.
backup::CompareOptions ChosenCompareOptions();

// A check box of the compare's window changed: the lists' filter follows, a new rule compares
// again.
void CompareOptionChanged();
// The compare's work has a result: CurrentComparison, the lists' marks and the counts follow.
void TakeComparison();
// Its window's close box, Escape or "Fermer": the compare is turned off.
void EndCompareFromWindow();
// Whatever the event was: when either panel shows another folder than the one compared, the
// compare starts again on the folders shown.
void FollowComparedPanels();
// A list re-listed its folder: what changed on disk is compared again.
void ComparedFolderRefreshed(PanelPair panel);
// Stops the work and lets go of everything (the program ends).
void EndComparison();

}  // namespace vireo
