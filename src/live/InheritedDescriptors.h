#pragma once

namespace velmora::live {

// Keeps the descriptors of a forked child from reaching the program it executes: every one
// from 3 up is marked close-on-exec. Made before fork; used between fork and exec, where only
// async-signal-safe calls are allowed (no allocation, no stdio, no opendir).
struct InheritedDescriptors {
    // The close_range system call's form.
    using CloseRange = int (*)(unsigned int first, unsigned int last, int flags);

    // The system's close_range.
    static int systemCloseRange(unsigned int first, unsigned int last, int flags);
    // The descriptors of this process: its close_range, its /proc listing and its soft limit.
    static InheritedDescriptors ofThisProcess();

    // Marks every descriptor from 3 up close-on-exec: with `closeRange` where the kernel has it
    // (5.11 and later), else each one `listing` names, else every number below `limit`.
    // Answers whether that worked. Async-signal-safe.
    bool markCloseOnExec() const;

    CloseRange closeRange = &systemCloseRange; // tests stand in a failing one
    const char* listing = "/proc/self/fd";     // the folder that lists the open descriptors
    int limit = 0;                             // one past the highest descriptor number
};

} // namespace velmora::live
