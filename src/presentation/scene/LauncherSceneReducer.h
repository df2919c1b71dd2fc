#pragma once

#include "base/Uuid.h"
#include "core/model/FolderPage.h"
#include "core/model/LayoutFolder.h"
#include "core/model/LayoutItem.h"
#include "core/model/ProjectedScreen.h"
#include "presentation/display/DismissReason.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace velmora::presentation {

// The launcher's navigation state (shown page, search query, keyboard focus, open folder and its
// page, edit mode) and every rule that changes it. A plain value: each transition returns the new
// state and leaves this one alone; the three that need the view to act also return an Effect.
// Indices are clamped, never trusted.
class LauncherSceneReducer {
public:
    // Where the user was when a search began; restored when it ends.
    struct SearchOrigin {
        std::int64_t page = 0;
        std::optional<std::int64_t> focusIndex = std::nullopt;
        std::optional<base::Uuid> openFolderID = std::nullopt;
        std::int64_t folderPage = 0;

        friend bool operator==(const SearchOrigin&, const SearchOrigin&) = default;
    };

    // A snapshot of what the launcher can show, rebuilt by the view on every render.
    struct Content {
        std::vector<core::ProjectedScreen> mainScreens; // the main pages as shown
        std::vector<core::LayoutFolder> folders;        // those showing an installed application
        // For each of `folders`, its pages as shown (installed applications only).
        std::unordered_map<base::Uuid, std::vector<core::FolderPage>> folderPages;
        std::vector<std::string> searchResults; // application identifiers, in rank order
        std::int64_t mainColumns = 7;
        std::int64_t mainPageCapacity = 35; // items per main page; at least 1
        std::int64_t folderColumns = 7;

        // The first of `folders` with the identifier `id`, or null.
        const core::LayoutFolder* folder(const base::Uuid& id) const;
    };

    // What the view must do after a transition.
    class Effect {
    public:
        // Open the application.
        struct OpenApp {
            std::string appID;

            friend bool operator==(const OpenApp&, const OpenApp&) = default;
        };
        // Hide the launcher (committing an edit session first when one is open).
        struct Dismiss {
            DismissReason reason = DismissReason::escape;

            friend bool operator==(const Dismiss&, const Dismiss&) = default;
        };
        // Commit the edit session.
        struct CommitEdits {
            DismissReason dismissAfter = DismissReason::background;

            friend bool operator==(const CommitEdits&, const CommitEdits&) = default;
        };
        // Render without animated reflow.
        struct Render {
            friend bool operator==(const Render&, const Render&) = default;
        };
        // Throw the edit session's changes away.
        struct CancelEdits {
            friend bool operator==(const CancelEdits&, const CancelEdits&) = default;
        };

        using Case = std::variant<OpenApp, Dismiss, CommitEdits, Render, CancelEdits>;

        // Wraps one case.
        Effect(Case value) : value_(std::move(value)) {}

        // The case factories, in the order of the cases.
        static Effect openApp(std::string appID);
        static Effect dismiss(DismissReason reason);
        static Effect commitEdits(DismissReason dismissAfter);
        static Effect render();
        static Effect cancelEdits();

        // The case and its payload.
        const Case& value() const { return value_; }

        friend bool operator==(const Effect&, const Effect&) = default;

    private:
        Case value_ = Render{};
    };

    // What is on screen now and the column count of its grid.
    struct CurrentItems {
        std::vector<core::LayoutItem> items;
        std::int64_t columns = 0;

        friend bool operator==(const CurrentItems&, const CurrentItems&) = default;
    };

    // The state after a transition, and what the view must do.
    struct Step;

    // The state with the search text `text`. A search that begins saves the place and shows
    // result page 0 with the folder closed; one that ends restores the saved place. Any change
    // clears the focus.
    [[nodiscard]] LauncherSceneReducer setQuery(std::string text) const;
    // Escape: leaves edit mode, else ends the search, else closes the folder, else dismisses.
    [[nodiscard]] Step escape() const;
    // The open folder's page, or else the shown page, moved by `delta` and clamped to the pages
    // that exist (search result pages during a search); clears the focus.
    [[nodiscard]] LauncherSceneReducer turnPage(std::int64_t delta, const Content& content) const;
    // As turnPage, to the page `index`.
    [[nodiscard]] LauncherSceneReducer goToPage(std::int64_t index, const Content& content) const;
    // The items on screen: the open folder's page, else the main page, else the search results.
    CurrentItems currentItems(const Content& content) const;
    // Return: opens the focused item (the first result during a search without focus).
    [[nodiscard]] Step returnKey(const Content& content) const;
    // A click on the empty background: closes the folder, else commits edits, else dismisses.
    [[nodiscard]] Step clickBackground() const;
    // The state repaired after `content` changed: a vanished folder closed, pages and focus
    // clamped.
    [[nodiscard]] LauncherSceneReducer sanitize(const Content& content) const;

    std::int64_t page = 0; // the main page shown, or the result page during a search
    std::string query;     // empty: no search
    std::optional<std::int64_t> focusIndex = std::nullopt; // within currentItems
    std::optional<base::Uuid> openFolderID = std::nullopt;
    std::int64_t folderPage = 0;
    bool isEditing = false;
    std::optional<SearchOrigin> searchOrigin = std::nullopt; // saved when a search began

    friend bool operator==(const LauncherSceneReducer&, const LauncherSceneReducer&) = default;

private:
    bool isSearching() const { return !query.empty(); }
    // The last index `page` may take: of the result pages during a search, else of the main pages.
    std::int64_t lastPage(const Content& content) const;
    void closeFolder();
    // Puts back the place saved when the search began, and forgets it.
    void restoreSearchOrigin();
};

struct LauncherSceneReducer::Step {
    LauncherSceneReducer scene;
    Effect effect = Effect::render();

    friend bool operator==(const Step&, const Step&) = default;
};

} // namespace velmora::presentation
