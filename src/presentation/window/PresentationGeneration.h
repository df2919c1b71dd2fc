#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::presentation {

// Numbers the backdrop jobs of the launcher window, so that a result is accepted only while it
// still belongs to the current presentation on the same screen. Owned by the window controller;
// main thread.
class PresentationGeneration {
public:
    // One job's claim: its generation and the screen it was made for. A value.
    struct Ticket {
        std::uint64_t generation = 0;
        std::string screenID;

        friend bool operator==(const Ticket&, const Ticket&) = default;
    };

    PresentationGeneration() = default;
    PresentationGeneration(const PresentationGeneration&) = delete;
    PresentationGeneration& operator=(const PresentationGeneration&) = delete;

    // Hands out the next generation for `screenID` and makes its ticket the current one.
    const Ticket& next(std::string screenID) {
        current = Ticket{++sequence, std::move(screenID)};
        return *current;
    }

    // The last generation handed out; only grows.
    std::uint64_t sequence = 0;
    // The current presentation's ticket (kept after its result was accepted); none before the
    // first job and after the launcher hid.
    std::optional<Ticket> current = std::nullopt;
};

} // namespace velmora::presentation
