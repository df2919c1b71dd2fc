#include "live/XdgAutostartLoginItem.h"

#include "live/DesktopEntryFile.h"

#include <optional>
#include <vector>

namespace velmora::live {

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path autostartFolder,
                                             std::string fileName, std::string displayName,
                                             std::filesystem::path executable,
                                             base::FileSystem& files)
    : autostartFolder_(std::move(autostartFolder)), fileName_(std::move(fileName)),
      displayName_(std::move(displayName)), executable_(std::move(executable)), files_(files) {}

XdgAutostartLoginItem::State XdgAutostartLoginItem::state() const {
    try {
        if (!files_.typeOf(path())) {
            return State::absent;
        }
    } catch (const base::SystemError&) {
        return State::otherProgram;
    }
    const std::optional<DesktopEntry> found = DesktopEntryFile::read(path(), files_);
    if (!found) {
        return State::otherProgram;
    }
    if (found->isTrue("Hidden") || found->value("X-GNOME-Autostart-enabled") == "false") {
        return State::disabled;
    }
    const auto arguments = DesktopEntry::execArguments(found->value("Exec").value_or(""));
    if (!arguments || arguments->empty() || arguments->front() != executable_.string()) {
        return State::otherProgram;
    }
    return State::enabled;
}

void XdgAutostartLoginItem::registerItem() {
    DesktopEntryFile::install(path(), entry(), files_);
}

DesktopEntry XdgAutostartLoginItem::entry() const {
    DesktopEntry entry;
    entry.set("Type", "Application");
    entry.set("Name", displayName_);
    entry.set("Exec", DesktopEntry::execValue({executable_.string()}));
    entry.set("Terminal", "false");
    return entry;
}

} // namespace velmora::live
