#include "presentation/launcher/PointerEvidence.h"

namespace velmora::presentation {

void PointerEvidence::notePointer(const ui::MouseEvent&, base::Point, std::string_view,
                                  std::string_view) {}

void PointerEvidence::noteScroll(const ui::ScrollEvent&, ScrollPagingReducer::ScrollEvent::Phase,
                                 bool, std::string_view) {}

} // namespace velmora::presentation
