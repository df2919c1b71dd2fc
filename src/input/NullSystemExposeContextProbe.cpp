#include "input/NullSystemExposeContextProbe.h"

namespace velmora::input {

SystemExposeContext NullSystemExposeContextProbe::classify(double) {
    return SystemExposeContext::normal;
}

} // namespace velmora::input
