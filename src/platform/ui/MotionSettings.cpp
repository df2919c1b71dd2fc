/*
 * Keeps one flag for the whole process, false until set and without synchronisation, hence the
 * main-thread rule.
 */
#include "platform/ui/MotionSettings.h"

namespace velmora::ui {
namespace {

bool reduceMotionSetting = false;

} // namespace

bool MotionSettings::reduceMotion() {
    return reduceMotionSetting;
}

void MotionSettings::setReduceMotion(bool reduce) {
    reduceMotionSetting = reduce;
}

} // namespace velmora::ui
