#pragma once

#include "base/Executor.h"
#include "input/GlobalShortcutCenter.h"
#include "storage/UserDefaults.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::live {

class X11KeyGrabber;

// The global-shortcut component on an X11 desktop: each enabled name's recorded shortcut is a
// passive key grab on the root window (with the lock-key variants), so that it fires whichever
// window has the focus. Shortcuts are kept in the user defaults under the component's key of
// the name; enabling a name again picks up a shortcut another writer stored meanwhile. A
// shortcut another client already grabs cannot fire; a held shortcut fires once.
// Main thread, except for the grabber's own.
class X11GlobalShortcuts final : public input::GlobalShortcutCenter {
public:
    // Shortcuts kept in `defaults` (none: kept in memory for the run), grabbed on `display`
    // (DISPLAY when none), delivered on `mainExecutor`; both outlive it.
    X11GlobalShortcuts(base::Executor& mainExecutor, storage::UserDefaults* defaults,
                       std::optional<std::string> display = std::nullopt);
    ~X11GlobalShortcuts() override;

    X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
    X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;

    void onKeyDown(std::string_view name, std::function<void()> handler) override;
    void enable(std::string_view name) override;
    void disable(std::string_view name) override;
    std::optional<input::KeyboardShortcut> shortcut(std::string_view name) const override;
    void setShortcut(std::string_view name,
                     std::optional<input::KeyboardShortcut> shortcut) override;

    // Whether `name`'s shortcut is grabbed now.
    bool isGrabbed(std::string_view name) const { return grabs_.count(std::string(name)) > 0; }

    // The X modifier bits of a shortcut's modifiers.
    static std::uint16_t modifierMask(std::uint32_t modifiers);

private:
    struct Deliveries;

    void regrab(const std::string& name);
    void ungrab(const std::string& name);
    void pressed(std::uint64_t grabID);

    base::Executor& mainExecutor_;
    storage::UserDefaults* defaults_;
    std::optional<std::string> display_;
    std::map<std::string, std::vector<std::function<void()>>> handlers_ = {};
    std::set<std::string> enabled_ = {};
    std::map<std::string, input::KeyboardShortcut> unsaved_ = {}; // without user defaults
    std::map<std::string, std::uint64_t> grabs_ = {};             // name to grab
    // What was last tried for each enabled name, grabbed or refused.
    std::map<std::string, std::optional<input::KeyboardShortcut>> grabbedShortcuts_ = {};
    std::shared_ptr<Deliveries> deliveries_;
    std::unique_ptr<X11KeyGrabber> grabber_; // opened at the first grab
    bool grabberFailed_ = false;
};

} // namespace velmora::live
