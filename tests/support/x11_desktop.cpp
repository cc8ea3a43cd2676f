/*
 * Asks the X server for the stacking order and the keyboard focus, and works the keyboard and
 * mouse through the xdotool program. The queries share one connection, opened at first use, and
 * each waits for its reply. FocusedWindow relies on StackingOrder to know which windows are
 * managed. Input runs in a separate process and does not touch that connection.
 */
#include "support/x11_desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

extern char** environ;

namespace testing_support::x11 {
namespace {

// One connection of the tests' own, apart from the toolkit's: what it reads is what the X
// server and the window manager hold, not what the toolkit believes.
xcb_connection_t* Connection() {
    static xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    return connection;
}

// The root of the first screen; callers check the connection for errors first, as a failed one has
// no setup to read.
xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

xcb_atom_t Atom(const char* name) {
    const auto cookie = xcb_intern_atom(
        Connection(), 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(Connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t ParentOf(xcb_window_t window) {
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), window), nullptr),
        &std::free);
    // None on failure, which also ends the climb in FocusedWindow.
    return tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

std::vector<WindowId> StackingOrder() {
    // xcb_connect returns an object even when it fails, so the error must be asked for.
    if (xcb_connection_has_error(Connection()) != 0) {
        return {};
    }
    static const xcb_atom_t stacking = Atom("_NET_CLIENT_LIST_STACKING");
    // The limit counts 32-bit units, so up to 4096 windows are read.
    const auto cookie =
        xcb_get_property(Connection(), 0, Root(), stacking, XCB_ATOM_WINDOW, 0, 4096);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(Connection(), cookie, nullptr), &std::free);
    // A property that is not set comes back with format 0, so this also covers a display without a
    // window manager.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 windows.
    return std::vector<WindowId>(windows, windows + xcb_get_property_value_length(reply.get()) / 4);
}

WindowId FocusedWindow() {
    if (xcb_connection_has_error(Connection()) != 0) {
        return 0;
    }
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr),
        &std::free);
    if (!focus) {
        return 0;
    }
    // The focus may rest on a part of a managed window; the managed window is the one asked for.
    const std::vector<WindowId> managed = StackingOrder();
    // Climbs from the focus through its parents until a managed window is met; reaching the root
    // or a failed query gives 0.
    for (xcb_window_t window = focus->focus; window != XCB_WINDOW_NONE && window != Root();
         window = ParentOf(window)) {
        if (std::find(managed.begin(), managed.end(), window) != managed.end()) {
            return window;
        }
    }
    return 0;
}

namespace {

// Runs xdotool with these words as the user's hand on the display, until it is done.
void RunXdotool(std::vector<std::string> words) {
    words.insert(words.begin(), "xdotool");
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    // The argument list must end in null. Its pointers lead into `words`, which must not change
    // from here on.
    arguments.push_back(nullptr);
    pid_t hand = 0;
    if (posix_spawnp(&hand, "xdotool", nullptr, nullptr, arguments.data(), environ) == 0) {
        int status = 0;
        waitpid(hand, &status, 0);
    }
}

}  // namespace

void TypeKeys(const std::string& keys) {
    std::vector<std::string> words{"key", "--clearmodifiers"};
    // Cuts at spaces and skips empty pieces: "Tab Return" gives "Tab" and "Return". At the last
    // word find returns npos, which min turns into the end of the text.
    for (std::size_t start = 0; start < keys.size();) {
        const std::size_t end = std::min(keys.find(' ', start), keys.size());
        if (end > start) {
            words.push_back(keys.substr(start, end - start));
        }
        start = end + 1;
    }
    RunXdotool(std::move(words));
}

void ClickInside(WindowId window) {
    RunXdotool({"mousemove", "--window", std::to_string(window), "12", "12", "click", "1"});
}

}  // namespace testing_support::x11
