#pragma once

#include "presentation/display/CompositorFacts.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string_view>

namespace velmora::presentation {

// A recorder of window-system facts for the launcher window: one JSON line per moment (a
// presentation, the menu-bar band ordered in or out, an activation elsewhere). The system runs
// without one: make() never yields an object, so the window holds none and no record is ever
// written. Nothing may depend on these records. Main thread only.
class CompositorDiagnostics {
public:
    // Takes one finished record line, line feed included.
    using LineSink = std::function<void(std::string_view line)>;
    // Reads the facts of the present moment.
    using FactsSource = std::function<CompositorFacts()>;

    // Always none: there is no place these records would go.
    static std::unique_ptr<CompositorDiagnostics> make();
    // Test seam: a recorder handing its lines to `sink`, with facts from `facts`.
    static std::unique_ptr<CompositorDiagnostics> makeForTesting(LineSink sink, FactsSource facts);

    CompositorDiagnostics(const CompositorDiagnostics&) = delete;
    CompositorDiagnostics& operator=(const CompositorDiagnostics&) = delete;

    // Records `event` with the base facts and `fields` (an object) merged over them, the
    // caller's value winning a clash; a record that cannot be serialised is lost.
    void record(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

    // The number of records made so far.
    int sequence() const { return sequence_; }

private:
    CompositorDiagnostics(LineSink sink, FactsSource facts);

    LineSink sink_ = nullptr;
    FactsSource facts_ = nullptr;
    int sequence_ = 0;
};

} // namespace velmora::presentation
