#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::base {

// An ordered list of observers of one event. Several parties watch the same event one after
// another, so adding a handler never replaces an earlier one; the first added runs first.
// Main thread only. A handler added while the event is being delivered runs from the next
// delivery on.
template <typename... Args> class CallbackChain {
public:
    using Handler = std::function<void(Args...)>;

    CallbackChain() = default;
    CallbackChain(const CallbackChain&) = delete;
    CallbackChain& operator=(const CallbackChain&) = delete;

    // Appends `handler` after those already installed; an empty one is ignored.
    void add(Handler handler) {
        if (handler) {
            handlers_.push_back(std::make_shared<const Handler>(std::move(handler)));
        }
    }

    // True when no handler is installed.
    bool empty() const { return handlers_.empty(); }

    // Calls every handler in the order they were added.
    void operator()(Args... args) const {
        callWhile([] { return true; }, args...);
    }

    // Calls the handlers in order while `keepGoing()` answers true before each one; used when a
    // handler may supersede the event it is being told about.
    template <typename Predicate> void callWhile(Predicate keepGoing, Args... args) const {
        // A handler may add another, so deliver to the list as it stood when the event came.
        const auto snapshot = handlers_;
        for (const auto& handler : snapshot) {
            if (!keepGoing()) {
                return;
            }
            (*handler)(args...);
        }
    }

private:
    std::vector<std::shared_ptr<const Handler>> handlers_; // shared with deliveries in flight
};

} // namespace velmora::base
