#pragma once

#include "live/EvdevDevice.h"

#include <libevdev/libevdev.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::live::testing {

// One line of a recording: an event, and whether libevdev hands it out in sync mode.
struct RecordedEvent {
    EvdevEvent event;
    bool sync = false;
};

struct Recording {
    TouchpadDescription description;
    std::vector<RecordedEvent> events;
};

inline std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(VELMORA_LINUX_FIXTURES) / name;
}

// Reads a recording of tests/live/fixtures: a "device x=a:b y=c:d slots=n" line,
// then "[sync] <seconds> <type> <code> <value>" lines with the kernel's names.
inline Recording loadRecording(const std::string& name) {
    std::ifstream in(fixturePath(name));
    if (!in) {
        throw std::runtime_error("no fixture " + name);
    }
    Recording recording;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "device") {
            std::string x, y, slots;
            fields >> x >> y >> slots;
            int a = 0, b = 0, c = 0, d = 0, n = 0;
            std::sscanf(x.c_str(), "x=%d:%d", &a, &b);
            std::sscanf(y.c_str(), "y=%d:%d", &c, &d);
            std::sscanf(slots.c_str(), "slots=%d", &n);
            recording.description.deviceID = "1234";
            recording.description.x = {a, b};
            recording.description.y = {c, d};
            recording.description.slots.assign(static_cast<std::size_t>(n), TouchpadSlot{});
            continue;
        }
        RecordedEvent recorded;
        std::string time = first;
        if (first == "sync") {
            recorded.sync = true;
            fields >> time;
        }
        std::string type, code;
        fields >> type >> code >> recorded.event.value;
        recorded.event.time = std::stod(time);
        const int typeNumber = libevdev_event_type_from_name(type.c_str());
        const int codeNumber = libevdev_event_code_from_name(typeNumber, code.c_str());
        if (typeNumber < 0 || codeNumber < 0) {
            throw std::runtime_error("unknown event in " + name + ": " + line);
        }
        recorded.event.type = static_cast<std::uint16_t>(typeNumber);
        recorded.event.code = static_cast<std::uint16_t>(codeNumber);
        recording.events.push_back(recorded);
    }
    return recording;
}

// A device that hands out scripted events the way libevdev does: a SYN_DROPPED reports
// `dropped`, the sync events that follow come only in sync mode. It counts reads in the wrong
// mode, which libevdev would have lost. Events may be added from another thread; the poll
// descriptor is readable while events wait.
class FakeEvdevDevice final : public EvdevDevice {
public:
    explicit FakeEvdevDevice(TouchpadDescription description = {})
        : description_(std::move(description)),
          descriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~FakeEvdevDevice() override { ::close(descriptor_); }

    FakeEvdevDevice(const FakeEvdevDevice&) = delete;
    FakeEvdevDevice& operator=(const FakeEvdevDevice&) = delete;

    void push(const std::vector<RecordedEvent>& events) {
        {
            std::lock_guard lock(mutex_);
            queue_.insert(queue_.end(), events.begin(), events.end());
        }
        signal();
    }
    void disconnect() {
        {
            std::lock_guard lock(mutex_);
            gone_ = true;
        }
        signal();
    }
    int wrongModeReads() const {
        std::lock_guard lock(mutex_);
        return wrongModeReads_;
    }

    Status next(bool syncMode, EvdevEvent& event) override {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) {
            std::uint64_t count = 0;
            (void)!::read(descriptor_, &count, sizeof count);
            return gone_ ? Status::gone : Status::nothingMore;
        }
        const RecordedEvent next = queue_.front();
        if (next.sync != syncMode) {
            if (syncMode) {
                return Status::nothingMore; // the resynchronisation is over
            }
            ++wrongModeReads_; // libevdev drops sync events read in normal mode
        }
        queue_.pop_front();
        event = next.event;
        const bool dropped = next.event.type == EV_SYN && next.event.code == SYN_DROPPED;
        return dropped ? Status::dropped : Status::event;
    }
    int pollDescriptor() const override { return descriptor_; }
    TouchpadDescription describe() const override { return description_; }

private:
    void signal() {
        const std::uint64_t one = 1;
        (void)!::write(descriptor_, &one, sizeof one);
    }

    TouchpadDescription description_;
    int descriptor_ = -1;
    mutable std::mutex mutex_;
    std::deque<RecordedEvent> queue_;
    bool gone_ = false;
    int wrongModeReads_ = 0;
};

} // namespace velmora::live::testing
