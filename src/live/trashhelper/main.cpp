// The privileged step of moving an application to the Trash, run as root by pkexec with an
// argument list (see PrivilegedTrashMove). It uses the C library only and trusts none of its
// paths.

#include "live/trashhelper/PrivilegedTrashMove.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    using velmora::live::trashhelper::PrivilegedTrashMove;
    using velmora::live::trashhelper::TrashHelperStatus;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto move =
        PrivilegedTrashMove::fromArguments(arguments, PrivilegedTrashMove::invokingUser());
    return static_cast<int>(move ? move->run() : TrashHelperStatus::badArguments);
}
