#pragma once

namespace velmora::ui {

// The one switch for reduced motion. The toolkit never consults it itself: a view or controller
// that would animate reads it and, when it is on, applies the end state at once. Main thread.
class MotionSettings {
public:
    // Whether the user asked for reduced motion.
    static bool reduceMotion();
    // Set by the application from the system's accessibility setting, and by tests.
    static void setReduceMotion(bool reduce);
};

} // namespace velmora::ui
