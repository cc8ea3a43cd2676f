// The command line of the help viewer (see viewer_protocol.h), made by the explorer and read by
// the viewer.
#pragma once

#include <QRect>
#include <optional>
#include <string>
#include <vector>

namespace platform::help {

struct ViewerArguments {
    std::string helpFile;  // the system's bytes, as given
    int channel = -1;      // -1: started by hand, with nobody to answer
    std::optional<QRect> over;

    bool operator==(const ViewerArguments&) const = default;
};

// The arguments after the program's name.
std::vector<std::string> ViewerCommandLine(const ViewerArguments& arguments);
// Nothing when the arguments are not of that form.
std::optional<ViewerArguments> ParseViewerArguments(const std::vector<std::string>& arguments);

}  // namespace platform::help
