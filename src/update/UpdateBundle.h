#pragma once

#include <filesystem>
#include <string>

namespace velmora::update {

// What the feed updater needs to know of the program it updates.
struct UpdateBundle {
    std::filesystem::path bundle = {};     // the installation folder ("…/Velmora.app")
    std::filesystem::path executable = {}; // the program inside it, run again after an install
    std::string version = {};              // the running version
    std::string feedURL = {};              // the signed feed's address
    std::string publicKey = {};            // the Ed25519 public key, base64

    friend bool operator==(const UpdateBundle&, const UpdateBundle&) = default;
};

} // namespace velmora::update
