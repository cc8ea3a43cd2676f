// Inside the toolkit layer: the radio buttons of a group, which the layer keeps exclusive
// itself, so that the keyboard moves through a group in the order its buttons were made (as on
// Windows) and Tab stops at one button of the group only. A group is a button group of its
// window that leaves the checking to the layer.
#pragma once

#include <QRadioButton>
#include <vector>

namespace platform::detail {

class GroupRadioButton : public QRadioButton {
    Q_OBJECT
public:
    // Joins group `group` of the window being built; false without one.
    GroupRadioButton(int id, const QString& text);
    bool JoinGroup(int group);

    // Checks this button and unchecks the others of its group; a choice of the user's that
    // changed something queues a Change.
    void Choose(bool byUser);
    void Uncheck();
    // Tab stops at the checked button of the group, or at its first while none is checked.
    void RefreshTabStops() const;

protected:
    // A click on the checked button leaves it checked.
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The group's buttons in their window, in the order they were made.
    std::vector<GroupRadioButton*> Members() const;

    int id_;
};

}  // namespace platform::detail
