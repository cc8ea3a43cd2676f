// Inside the toolkit layer: how a control keeps for itself a key stroke its window delivers.
#pragma once

#include <QKeyEvent>

namespace platform::detail {

// Implemented by controls that use some of the strokes their window hands to the program (a
// file list opens a folder row on Enter); asked while the control has the focus.
class KeyKeeper {
public:
    virtual bool KeepsKey(const QKeyEvent& event) const = 0;

protected:
    ~KeyKeeper() = default;
};

}  // namespace platform::detail
