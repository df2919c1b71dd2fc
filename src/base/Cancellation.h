#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

namespace velmora::base {

// Thrown by a task that stops early because it was cancelled.
class CancelledError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// Keeps a callback registered with a CancellationToken; destroying it unregisters the callback.
// When the callback is running on another thread at that moment, destruction waits for it to
// return, so nothing the callback uses can disappear under it. Move-only.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&&) noexcept = default;
    CancellationRegistration& operator=(CancellationRegistration&&) noexcept = default;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() = default;

    // Unregisters now (same guarantee as the destructor).
    void reset() { callback_.reset(); }

private:
    friend class CancellationToken;
    using Callback = std::stop_callback<std::function<void()>>;
    explicit CancellationRegistration(std::unique_ptr<Callback> callback)
        : callback_(std::move(callback)) {}

    std::unique_ptr<Callback> callback_; // owned; empty when nothing is registered
};

// The observing side of a shared cancellation flag. Cheap to copy; thread-safe. A default
// constructed token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    // True once the source has been cancelled.
    bool isCancelled() const noexcept { return token_.stop_requested(); }
    // False when no source can cancel this token any more (or it never had one).
    bool canBeCancelled() const noexcept { return token_.stop_possible(); }
    // Throws CancelledError when cancelled.
    void throwIfCancelled() const;

    // Runs `callback` once when the source is cancelled, on the cancelling thread; at once, on
    // this thread, when it is cancelled already. The callback must not throw. It stays
    // registered while the returned registration lives.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::stop_token token) : token_(std::move(token)) {}

    std::stop_token token_;
};

// The cancelling side of a shared cancellation flag. Copies share the flag; thread-safe.
class CancellationSource {
public:
    CancellationSource() = default;

    // A token that observes this source.
    CancellationToken token() const { return CancellationToken(source_.get_token()); }
    // Sets the flag and runs the registered callbacks on this thread; later calls do nothing.
    void cancel() noexcept { source_.request_stop(); }
    // True once cancel() has been called.
    bool isCancelled() const noexcept { return source_.stop_requested(); }

private:
    std::stop_source source_;
};

} // namespace velmora::base
