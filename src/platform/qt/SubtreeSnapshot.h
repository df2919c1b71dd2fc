#pragma once

#include "platform/ui/LayerState.h"
#include "platform/ui/Path.h"

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::ui {
class Layer;
}

namespace velmora::qt {

// What a layer and the sublayers the compositor would draw below it look like, in drawing
// order: enough to tell whether a picture made of them is still what they would draw. The
// root's place, turn, opacity and shadow are left out, since the picture is placed and shaded
// as a whole.
class SubtreeSnapshot {
public:
    struct Entry {
        const ui::Layer* layer = nullptr;
        std::size_t depth = 0; // 0 for the root
        std::uint64_t contentRevision = 0;
        ui::LayerState state;
        bool hidden = false;
        bool masksToBounds = false;
        std::optional<ui::Path> shadowPath;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Walks `root` (drawn with `rootState`) and its drawn sublayers, marking each as presented as
    // drawing them would, and records them. True when anything differs from the last walk.
    bool update(const ui::Layer& root, const ui::LayerState& rootState, bool presentation);

    // Some drawn layer has a mask.
    bool hasMask() const { return masked_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // A rectangle in the root's space that holds every pixel the recorded layers draw.
    QRectF extent() const;

private:
    void visit(const ui::Layer& layer, const ui::LayerState& state, std::size_t depth,
               bool presentation);
    void record(Entry entry);

    std::vector<Entry> entries_;
    std::size_t next_ = 0;
    bool changed_ = false;
    bool masked_ = false;
};

} // namespace velmora::qt
