// The selected rows of a Windows list, kept beside the control's own selection so that reading
// a row's state, or selecting every row one by one as select-all does, costs no message to the
// control per row. The control's changes come in through its notifications; the program's are
// handed to the control in one step once the program's call is over.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform::filelist::win32 {

class RowSelection {
public:
    // After the rows were replaced: nothing selected, nothing waiting.
    void Reset(std::size_t rows);

    bool IsSelected(int row) const;
    // The lowest selected row, -1 when none is.
    int First() const;
    std::vector<int> SelectedRows() const;

    // What the control did: rows `from` to `to` are now selected or not.
    void Noted(int from, int to, bool selected);

    // The program's change, for the control later.
    void Set(int row, bool selected);
    bool Waiting() const { return !waiting_.empty(); }

    // What the control is to be told of the program's changes, which are then no longer
    // waiting: every row at once when all or none end selected, otherwise the rows changed.
    struct Push {
        enum class Kind { Nothing, SelectAll, DeselectAll, Rows } kind = Kind::Nothing;
        std::vector<std::pair<int, bool>> rows;
    };
    Push TakeWaiting();

private:
    void Put(std::size_t row, bool selected);

    std::vector<char> selected_;
    std::size_t count_ = 0;
    std::vector<int> waiting_;
    std::vector<char> isWaiting_;
};

}  // namespace platform::filelist::win32
