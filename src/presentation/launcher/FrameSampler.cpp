#include "presentation/launcher/FrameSampler.h"

namespace velmora::presentation {

void FrameSampler::sample(const std::string&) {}

} // namespace velmora::presentation
