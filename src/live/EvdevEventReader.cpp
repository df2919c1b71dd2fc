#include "live/EvdevEventReader.h"

namespace velmora::live {

EvdevEventReader::EvdevEventReader(std::unique_ptr<EvdevDevice> device)
    : device_(std::move(device)), assembler_(device_->describe()) {}

bool EvdevEventReader::drain(std::vector<input::RawGestureEvent>& frames, double now) {
    for (;;) {
        EvdevEvent event;
        switch (device_->next(syncing_, event)) {
        case EvdevDevice::Status::event:
            break;
        case EvdevDevice::Status::dropped:
            // Events were lost: the changes that follow, read in sync mode, catch up.
            syncing_ = true;
            break;
        case EvdevDevice::Status::nothingMore:
            if (syncing_) {
                syncing_ = false;
                continue; // caught up; normal events may already wait
            }
            return true;
        case EvdevDevice::Status::gone:
            if (auto frame = assembler_.cancelAll(now)) {
                frames.push_back(std::move(*frame));
            }
            return false;
        }
        if (auto frame = assembler_.feed(event)) {
            frames.push_back(std::move(*frame));
        }
    }
}

} // namespace velmora::live
