// Lets `perf record -D -1 --control fifo:<control>,<ack>` record only the measured part: with
// KV_PERF_CONTROL="<control fifo> <ack fifo>" set, Say("enable") and Say("disable") switch
// the recording and wait for perf's answer; without it they do nothing.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

class PerfSwitch {
public:
    PerfSwitch() {
        const char* setting = std::getenv("KV_PERF_CONTROL");
        if (setting == nullptr) {
            return;
        }
        const std::string both = setting;
        const std::size_t blank = both.find(' ');
        control_ = open(both.substr(0, blank).c_str(), O_WRONLY | O_CLOEXEC);
        if (blank != std::string::npos) {
            ack_ = open(both.substr(blank + 1).c_str(), O_RDONLY | O_CLOEXEC);
        }
    }
    ~PerfSwitch() {
        if (control_ >= 0) {
            close(control_);
        }
        if (ack_ >= 0) {
            close(ack_);
        }
    }
    void Say(const char* word) const {
        if (control_ < 0) {
            return;
        }
        (void)!write(control_, word, std::strlen(word));
        char reply[8];
        if (ack_ >= 0) {
            (void)!read(ack_, reply, sizeof reply);
        }
    }

private:
    int control_ = -1;
    int ack_ = -1;
};
