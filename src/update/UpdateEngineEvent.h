#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::update {

// What an update engine reports to the update service.
struct UpdateEngineEvent {
    enum class Kind {
        found,           // `text`: the version found
        notFound,        // `text`: why nothing was found
        failed,          // `text`: what failed
        cycleFinished,   // `failure`: none when the cycle ended normally
        downloadStarted, // `text`: the version, `bytes` its expected size
        downloaded,      // `text`: the version
        readyToInstall,  // `text`: the version
        willRelaunch,
    };

    static UpdateEngineEvent found(std::string version) { return {Kind::found, version}; }
    static UpdateEngineEvent notFound(std::string reason) { return {Kind::notFound, reason}; }
    static UpdateEngineEvent failed(std::string message) { return {Kind::failed, message}; }
    static UpdateEngineEvent cycleFinished(std::optional<std::string> failure) {
        return {Kind::cycleFinished, {}, std::move(failure)};
    }
    static UpdateEngineEvent downloadStarted(std::string version, std::uint64_t bytes) {
        return {Kind::downloadStarted, version, std::nullopt, bytes};
    }
    static UpdateEngineEvent downloaded(std::string version) { return {Kind::downloaded, version}; }
    static UpdateEngineEvent readyToInstall(std::string version) {
        return {Kind::readyToInstall, version};
    }
    static UpdateEngineEvent willRelaunch() { return {Kind::willRelaunch}; }

    friend bool operator==(const UpdateEngineEvent&, const UpdateEngineEvent&) = default;

    Kind kind = Kind::willRelaunch;
    std::string text = {};
    std::optional<std::string> failure = std::nullopt;
    std::uint64_t bytes = 0;
};

} // namespace velmora::update
