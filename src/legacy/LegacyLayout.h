#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace velmora::legacy {

// The arrangement the earlier launcher kept: pages of entries in display order. Bundle
// identifiers and folder names are the database's own text, kept as data.
struct LegacyLayout {
    // One place on a page: an application by bundle identifier, or a folder of them.
    class Entry {
    public:
        // An application entry.
        static Entry app(std::string bundleID);
        // A folder entry named `name` with its members in order.
        static Entry folder(std::string name, std::vector<std::string> bundleIDs);

        // Whether this is an application entry.
        bool isApp() const { return std::holds_alternative<App>(payload_); }
        // Whether this is a folder entry.
        bool isFolder() const { return std::holds_alternative<Folder>(payload_); }
        // The application's bundle identifier; throws std::bad_variant_access on a folder.
        const std::string& bundleID() const { return std::get<App>(payload_).bundleID; }
        // The folder's name; throws std::bad_variant_access on an application.
        const std::string& name() const { return std::get<Folder>(payload_).name; }
        // The folder's members; throws std::bad_variant_access on an application.
        const std::vector<std::string>& bundleIDs() const {
            return std::get<Folder>(payload_).bundleIDs;
        }

        friend bool operator==(const Entry&, const Entry&) = default;

    private:
        struct App {
            std::string bundleID;
            friend bool operator==(const App&, const App&) = default;
        };
        struct Folder {
            std::string name;
            std::vector<std::string> bundleIDs;
            friend bool operator==(const Folder&, const Folder&) = default;
        };
        using Payload = std::variant<App, Folder>;

        explicit Entry(Payload payload);

        Payload payload_ = App{};
    };

    using Page = std::vector<Entry>;

    std::vector<Page> pages;

    // Every bundle identifier in page order and entry order, a folder giving its members.
    std::vector<std::string> bundleIDs() const;
    // The number of folder entries over all pages.
    std::size_t folderCount() const;

    friend bool operator==(const LegacyLayout&, const LegacyLayout&) = default;
};

} // namespace velmora::legacy
