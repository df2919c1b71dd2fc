#include "live/DesktopEntryDockPin.h"

#include "live/DesktopEntryFile.h"

#include <cerrno>

namespace velmora::live {

DesktopEntryDockPin::DesktopEntryDockPin(std::filesystem::path applicationsFolder,
                                         std::string fileName, std::string displayName,
                                         std::filesystem::path executable,
                                         std::optional<std::filesystem::path> icon,
                                         base::FileSystem& files)
    : applicationsFolder_(std::move(applicationsFolder)), fileName_(std::move(fileName)),
      displayName_(std::move(displayName)), executable_(std::move(executable)),
      icon_(std::move(icon)), files_(files) {}

bool DesktopEntryDockPin::isPinned() const {
    const std::optional<DesktopEntry> found = DesktopEntryFile::read(path(), files_);
    return found && found->value("Type") == "Application" && !found->isTrue("Hidden") &&
           !found->isTrue("NoDisplay");
}

std::optional<std::string> DesktopEntryDockPin::add() {
    if (isPinned()) {
        return std::nullopt;
    }
    try {
        DesktopEntryFile::install(path(), entry(), files_);
    } catch (const base::SystemError& error) {
        if (error.isPosix(EEXIST) || error.isPosix(EINVAL)) {
            return error.localizedDescription();
        }
        return "could not write " + path().string() + " (" + error.localizedDescription() + ")";
    }
    if (!isPinned()) {
        return "the entry is not in place after writing it: " + path().string();
    }
    return std::nullopt;
}

DesktopEntry DesktopEntryDockPin::entry() const {
    DesktopEntry entry;
    entry.set("Type", "Application");
    entry.set("Name", displayName_);
    entry.set("Exec", DesktopEntry::execValue({executable_.string()}));
    if (icon_) {
        entry.set("Icon", icon_->string());
    }
    entry.set("Terminal", "false");
    entry.set("Categories", "Utility;");
    return entry;
}

} // namespace velmora::live
