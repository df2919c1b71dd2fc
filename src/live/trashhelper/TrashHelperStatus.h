#pragma once

namespace velmora::live::trashhelper {

// How the privileged move ended: the helper's exit status. pkexec keeps 126 and 127 for itself.
enum class TrashHelperStatus : int {
    moved = 0,
    badArguments = 2,             // not the argument list the launcher writes
    applicationFolderNotSafe = 3, // the source is not in an application folder, or a link is
                                  // on its way
    trashNotSafe = 4,             // not the invoking user's own Trash "files" folder, or a
                                  // link is on its way
    sourceChanged = 5,            // the bundle there is not the one that was checked
    destinationTaken = 6,         // something already has the name in the Trash
    moveFailed = 7,               // the rename itself failed
};

} // namespace velmora::live::trashhelper
