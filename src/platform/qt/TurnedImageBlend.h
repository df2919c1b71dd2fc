#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <vector>

namespace velmora::qt {

// Draws the pixels of each of `areas` of `source` over `target` through `toTarget` (from source
// pixels to target pixels), sampled smoothly (bilinear), inside `clip` (target pixels): what
// QPainter's smooth transformed drawImage does, without the gathers and span threads that make
// it slow for a picture that is only slightly turned. Both images hold premultiplied 32-bit
// pixels (ARGB32_Premultiplied, or RGB32 for the target). Target pixels are touched only where
// all four samples lie inside an area, so each area's outermost pixels must be clear: then
// nothing beyond would show anyway, and areas that share only clear rows or columns draw no
// pixel twice. False (and nothing drawn) for a map it does not take: not invertible,
// perspective, or positions too large for its fixed-point steps.
// The inner loop it runs: the fastest the processor has, or a slower one (for tests).
enum class TurnedLoop { fastest, sse2, portable };

bool blendTurnedImage(QImage& target, const QRect& clip, const QImage& source,
                      const std::vector<QRect>& areas, const QTransform& toTarget,
                      TurnedLoop loop = TurnedLoop::fastest);

} // namespace velmora::qt
