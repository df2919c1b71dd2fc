/*
 * Works out where the desktop entries go and builds the services whose locations are known. The
 * constructor decides once what is usable, and a null member stands for an unusable service; the
 * methods turn that null into a status, a reason text, an exception or an empty result. A relaunch
 * takes two steps: relaunch() puts in the request, and relaunchIfRequested() later asks the
 * relauncher to act on it.
 */
#include "runtime/LiveShellServices.h"

#include "live/XdgDirectories.h"
#include "runtime/StoreDirectory.h"

#include <cerrno>

namespace velmora::runtime {
namespace {

using State = live::XdgAutostartLoginItem::State;

base::SystemError unavailable(const char* why) {
    return base::SystemError(std::string(base::kPosixErrorDomain), ENOENT, why);
}

constexpr const char* kProgramUnknown = "the program's own location is unknown";

} // namespace

LiveShellServices::Configuration
LiveShellServices::Configuration::forThisUser(const BundleInfo& info,
                                              std::optional<std::filesystem::path> executable) {
    const auto environment = live::XdgDirectories::Environment::ofThisProcess();
    Configuration configuration;
    // A folder that cannot be determined stays nullopt, which later disables its one service and
    // not the others.
    if (const auto config = live::XdgDirectories::configHome(environment)) {
        configuration.autostartFolder = *config / "autostart";
    }
    if (const auto data = live::XdgDirectories::dataHome(environment)) {
        configuration.applicationsFolder = *data / "applications";
    }
    // The identifier becomes a file name, so one that is missing, empty or has a slash gives way
    // to the default: `org.example.app` yields `org.example.app.desktop`, but `org/app` would
    // point into a subfolder and is not used.
    const std::string identifier = info.bundleIdentifier && !info.bundleIdentifier->empty() &&
                                           info.bundleIdentifier->find('/') == std::string::npos
                                       ? *info.bundleIdentifier
                                       : std::string(StoreDirectory::defaultName);
    configuration.desktopFileName = identifier + ".desktop";
    configuration.executable = std::move(executable);
    return configuration;
}

LiveShellServices::LiveShellServices(Configuration configuration, base::FileSystem& files)
    : executableKnown_(configuration.executable.has_value()) {
    // With no known executable all three services stay null, even if both folders are known.
    if (!configuration.executable) {
        return;
    }
    const std::filesystem::path& executable = *configuration.executable;
    if (configuration.autostartFolder) {
        loginItem_ = std::make_unique<live::XdgAutostartLoginItem>(
            *configuration.autostartFolder, configuration.desktopFileName,
            configuration.displayName, executable, files);
    }
    if (configuration.applicationsFolder) {
        dockPin_ = std::make_unique<live::DesktopEntryDockPin>(
            *configuration.applicationsFolder, configuration.desktopFileName,
            configuration.displayName, executable, configuration.icon, files);
    }
    relauncher_ = std::make_unique<live::InstalledBinaryRelauncher>(executable);
}

LoginItemStatus LiveShellServices::loginItemStatus() const {
    if (loginItem_ == nullptr) {
        return LoginItemStatus::notFound;
    }
    switch (loginItem_->state()) {
    case State::absent:
    case State::disabled:
        return LoginItemStatus::notRegistered;
    case State::enabled:
        return LoginItemStatus::enabled;
    // An entry that belongs to another program counts as notFound, unlike a disabled one, which
    // counts as notRegistered.
    case State::otherProgram:
        return LoginItemStatus::notFound;
    }
    return LoginItemStatus::notFound;
}

void LiveShellServices::registerLoginItem() {
    if (loginItem_ == nullptr) {
        // executableKnown_ tells the two causes of a null service apart, so the message names the
        // right one.
        throw unavailable(executableKnown_ ? "the autostart folder is unknown" : kProgramUnknown);
    }
    loginItem_->registerItem();
}

bool LiveShellServices::isDockPinned() const {
    return dockPin_ != nullptr && dockPin_->isPinned();
}

std::optional<std::string> LiveShellServices::addToDock() {
    if (dockPin_ == nullptr) {
        return executableKnown_ ? "the applications folder is unknown" : kProgramUnknown;
    }
    return dockPin_->add();
}

void LiveShellServices::relaunch() {
    if (relauncher_ == nullptr) {
        throw unavailable(kProgramUnknown);
    }
    relauncher_->request();
}

std::optional<base::SystemError> LiveShellServices::relaunchIfRequested() {
    // No request can be pending without a relauncher, as relaunch() throws in that case.
    if (relauncher_ == nullptr) {
        return std::nullopt;
    }
    return relauncher_->relaunchIfRequested();
}

} // namespace velmora::runtime
