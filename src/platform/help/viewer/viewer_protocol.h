// How the explorer and its help viewer, a program of its own, speak to each other.
//
// The explorer starts, with no shell in between,
//     korvel-vireo-help --channel 3 [--over X,Y,WIDTH,HEIGHT] -- FILE
// handing it one end of a socket as descriptor 3. The viewer writes kShownAnswer there once it
// has opened FILE and shown its window; when it cannot open FILE it exits with kViewerFailed and
// writes nothing. Asked kShowRequest, it brings its window forward on the default topic and
// answers kShownAnswer again. When the explorer's end closes (the explorer has ended), the
// viewer ends too, as the help windows of a Windows program end with it.
#pragma once

namespace platform::help {

// Installed and built beside the explorer's own executable.
inline constexpr char kViewerProgram[] = "korvel-vireo-help";

inline constexpr char kChannelOption[] = "--channel";
// The main window's frame in screen coordinates, for opening the viewer over it.
inline constexpr char kOverOption[] = "--over";
inline constexpr char kEndOfOptions[] = "--";
inline constexpr int kChannelDescriptor = 3;

inline constexpr char kShownAnswer[] = "shown\n";
inline constexpr char kShowRequest[] = "show\n";

inline constexpr int kViewerFailed = 1;
inline constexpr int kViewerUsage = 2;

}  // namespace platform::help
