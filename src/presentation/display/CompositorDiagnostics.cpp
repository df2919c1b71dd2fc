/*
 * Builds one line of JSON for each recorded event and hands it to the sink. The facts are read
 * anew for each record, the caller's fields are laid over them, and the finished text goes out
 * with a line feed.
 */
#include "presentation/display/CompositorDiagnostics.h"

#include <string>
#include <utility>

namespace velmora::presentation {

std::unique_ptr<CompositorDiagnostics> CompositorDiagnostics::make() {
    return nullptr;
}

std::unique_ptr<CompositorDiagnostics> CompositorDiagnostics::makeForTesting(LineSink sink,
                                                                             FactsSource facts) {
    return std::unique_ptr<CompositorDiagnostics>(
        new CompositorDiagnostics(std::move(sink), std::move(facts)));
}

CompositorDiagnostics::CompositorDiagnostics(LineSink sink, FactsSource facts)
    : sink_(std::move(sink)), facts_(std::move(facts)) {}

void CompositorDiagnostics::record(std::string_view event, const nlohmann::json& fields) {
    // Counted before any check, so a record dropped below still uses up its number and leaves a
    // gap in the written sequence.
    ++sequence_;
    if (!fields.is_object()) {
        return;
    }
    const CompositorFacts facts = facts_ ? facts_() : CompositorFacts{};
    nlohmann::json line = {
        {"event", std::string(event)},  {"sequence", sequence_},
        {"uptime", facts.uptime},       {"pid", facts.pid},
        {"frontPID", facts.frontPID},   {"active", facts.active},
        {"keyWindow", facts.keyWindow}, {"marked", facts.marked},
    };
    // Replaces equal keys: a `pid` in `fields` overwrites the one from the facts.
    line.update(fields);
    std::string text;
    try {
        text = line.dump(); // keys sorted: nlohmann::json keeps its objects ordered by key
    } catch (const nlohmann::json::exception&) {
        return; // not serialisable (for example text that is not UTF-8): the record is lost
    }
    text += '\n';
    if (sink_) {
        sink_(text);
    }
}

} // namespace velmora::presentation
