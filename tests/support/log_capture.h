// The program's log lines as a user's terminal would show them ("kv.copy: copy file ..."),
// collected while a LogCapture lives instead of being printed. In the program's own types, so
// that the tests read the same on each toolkit layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line of the program's areas so far, in the order written, from any thread.
    std::vector<std::string> Lines() const;
    void Clear();

    // What the toolkit's side keeps; defined there.
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace testing_support
