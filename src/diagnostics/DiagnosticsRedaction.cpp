#include "diagnostics/DiagnosticsRedaction.h"

#include "base/Unicode.h"

#include <optional>

namespace velmora::diagnostics {
namespace {

bool isTokenByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool isHexByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// \b: a word character on exactly one side of `offset`.
bool isWordBoundary(std::string_view text, std::size_t offset) {
    return base::unicode::isWordCharacterBefore(text, offset) !=
           base::unicode::isWordCharacterAt(text, offset);
}

std::size_t tokenRunEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && isTokenByte(text[from])) {
        ++from;
    }
    return from;
}

// Where a credential whose head ends at the dot `dot` ends: the tail is greedy and gives back
// characters until a word boundary follows it, as a backtracking matcher would.
std::optional<std::size_t> credentialTailEnd(std::string_view text, std::size_t dot) {
    const std::size_t tailStart = dot + 1;
    const std::size_t tailEnd = tokenRunEnd(text, tailStart);
    if (tailEnd - tailStart < DiagnosticsRedaction::credentialMinimumTail) {
        return std::nullopt;
    }
    for (std::size_t end = tailEnd; end >= tailStart + DiagnosticsRedaction::credentialMinimumTail;
         --end) {
        if (isWordBoundary(text, end)) {
            return end;
        }
    }
    return std::nullopt;
}

} // namespace

std::string DiagnosticsRedaction::apply(std::string_view text) {
    return redactDeviceOrInstanceIdentifiers(redactCredentials(text));
}

std::string DiagnosticsRedaction::redactCredentials(std::string_view text) {
    std::string result;
    std::size_t copied = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (!isTokenByte(text[position])) {
            ++position;
            continue;
        }
        // The head cannot contain the dot, so every start inside this run shares its end; the
        // leftmost start at a word boundary with a long enough head wins.
        const std::size_t runEnd = tokenRunEnd(text, position);
        std::optional<std::size_t> matchEnd;
        if (runEnd < text.size() && text[runEnd] == '.' &&
            runEnd - position >= credentialMinimumHead) {
            matchEnd = credentialTailEnd(text, runEnd);
        }
        std::optional<std::size_t> matchStart;
        for (std::size_t start = position; matchEnd && start + credentialMinimumHead <= runEnd;
             ++start) {
            if (isWordBoundary(text, start)) {
                matchStart = start;
                break;
            }
        }
        if (!matchStart) {
            position = runEnd;
            continue;
        }
        result.append(text.substr(copied, *matchStart - copied));
        result.append(credentialReplacement);
        copied = position = *matchEnd;
    }
    result.append(text.substr(copied));
    return result;
}

std::string DiagnosticsRedaction::redactDeviceOrInstanceIdentifiers(std::string_view text) {
    std::string result;
    std::size_t copied = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (!isHexByte(text[position]) || base::unicode::isWordCharacterBefore(text, position)) {
            ++position;
            continue;
        }
        std::size_t end = position;
        while (end < text.size() && isHexByte(text[end])) {
            ++end;
        }
        const std::size_t length = end - position;
        if ((length == 64 || length == 32) && !base::unicode::isWordCharacterAt(text, end)) {
            result.append(text.substr(copied, position - copied));
            result.append(deviceOrInstanceReplacement);
            copied = end;
        }
        position = end;
    }
    result.append(text.substr(copied));
    return result;
}

} // namespace velmora::diagnostics
