#pragma once

#include "live/trashhelper/TrashHelperStatus.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::live::trashhelper {

// The move that the administrator route asks root to make: one application bundle, checked
// beforehand by the unprivileged launcher, into the invoking user's Trash. Nothing is taken on
// trust from the paths: each folder on the way is opened without following links, the bundle
// must still be the one that was checked (device and inode), and the rename never replaces.
class PrivilegedTrashMove {
public:
    // The argument list after the program name: SOURCE DEVICE INODE DESTINATION FOLDER...,
    // where SOURCE is a "*.app" folder inside one of the application FOLDERs, DEVICE and INODE
    // its identity when checked, and DESTINATION a "*.app" name in a "Trash/files" folder.
    // Every path is absolute and plain (no "." or ".." or empty component). Nothing when the
    // list is not of that form; where the paths lie is checked by run().
    static std::optional<PrivilegedTrashMove>
    fromArguments(const std::vector<std::string>& arguments, uid_t invokingUser);
    // The user the Trash must belong to: PKEXEC_UID when pkexec ran us, else the real user.
    static uid_t invokingUser();

    // Makes the move; answers how it ended.
    TrashHelperStatus run() const;

private:
    using Components = std::vector<std::string>;

    std::vector<Components> applicationFolders_; // where a source may lie
    Components sourceFolder_;                    // the folder that holds the bundle
    std::string sourceName_;                     // the bundle's name in it
    dev_t device_ = 0;                           // the bundle's identity when it was checked
    ino_t inode_ = 0;
    Components destinationFolder_; // the Trash "files" folder
    std::string destinationName_;  // the name the bundle takes there
    uid_t invokingUser_ = 0;       // the owner the Trash must have
};

} // namespace velmora::live::trashhelper
