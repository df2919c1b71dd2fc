/*
 * Flattens a layer tree into a list in drawing order, comparing each layer with the entry the
 * previous walk left at the same index. update resets the cursor and flags, visit recurses depth
 * first, and record overwrites or appends only where something differs. extent works from the
 * stored list, rebuilding the nesting from the entries' depths, and drawnArea follows their raw
 * layer pointers, so the recorded layers must still be alive then.
 */
#include "platform/qt/SubtreeSnapshot.h"

#include "platform/qt/LayerGeometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"

#include <QTransform>

#include <algorithm>
#include <utility>

namespace velmora::qt {
namespace {

QRectF toQRectF(const base::Rect& r) {
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

// Everything the layer itself draws, shadow included, in its own space; generous where ink can
// pass the geometry (glyphs, stroke joins, blur).
QRectF drawnArea(const SubtreeSnapshot::Entry& entry) {
    const ui::Layer& layer = *entry.layer;
    const QRectF box = boxOf(entry.state);
    QRectF area = box;
    if (layer.contents()) {
        area |= contentsRect(layer, box);
    }
    if (const auto* text = dynamic_cast<const ui::TextLayer*>(&layer)) {
        // Half the point size plus one on each side: 12 point text grows by 7.
        const double ink = text->font().pointSize / 2 + 1;
        area = area.adjusted(-ink, -ink, ink, ink);
    } else if (const auto* shape = dynamic_cast<const ui::ShapeLayer*>(&layer)) {
        if (const auto bounds = shape->path().boundingBox()) {
            // A miter join reaches out by up to twice the line width.
            const double reach = 2 * shape->lineWidth() + 1;
            area |= toQRectF(*bounds).adjusted(-reach, -reach, reach, reach);
        }
    }
    if (entry.state.shadowOpacity > 0 && entry.state.shadowColor.alpha > 0) {
        QRectF caster = area;
        // A shadow path replaces the layer's own area as the caster; one without bounds casts
        // nothing.
        if (entry.shadowPath) {
            const auto bounds = entry.shadowPath->boundingBox();
            caster = bounds ? toQRectF(*bounds) : QRectF();
        }
        if (!caster.isEmpty()) {
            // A radius of 4 widens the caster by 1.5 * 4 + 2 = 8 on each side; a negative radius
            // counts as 0 rather than shrinking it.
            const double blur = 1.5 * std::max(0.0, entry.state.shadowRadius) + 2;
            area |=
                caster.translated(entry.state.shadowOffset.width, entry.state.shadowOffset.height)
                    .adjusted(-blur, -blur, blur, blur);
        }
    }
    return area;
}

} // namespace

bool SubtreeSnapshot::update(const ui::Layer& root, const ui::LayerState& rootState,
                             bool presentation) {
    next_ = 0;
    changed_ = false;
    masked_ = false;
    // Only what the root draws inside its own space counts.
    ui::LayerState inside = rootState;
    // Reset, these fields compare equal from walk to walk, so moving or fading the root reports no
    // change. Opacity 1 also keeps visit from stopping at a transparent root.
    inside.position = {};
    inside.anchorPoint = {};
    inside.zPosition = 0;
    inside.transform = ui::Transform3D::identity();
    inside.opacity = 1;
    inside.shadowColor = ui::Color::white(0);
    inside.shadowOpacity = 0;
    inside.shadowRadius = 0;
    inside.shadowOffset = {};
    visit(root, inside, 0, presentation);
    // Only this notices layers gone from the end: with five entries stored and three visited,
    // those three may all match.
    if (next_ != entries_.size()) {
        entries_.resize(next_);
        changed_ = true;
    }
    return changed_;
}

void SubtreeSnapshot::visit(const ui::Layer& layer, const ui::LayerState& state, std::size_t depth,
                            bool presentation) {
    layer.markPresented();
    Entry entry;
    entry.layer = &layer;
    entry.depth = depth;
    entry.contentRevision = layer.contentRevision();
    entry.state = state;
    entry.hidden = layer.isHidden();
    entry.masksToBounds = layer.masksToBounds();
    if (depth > 0) {
        entry.shadowPath = layer.shadowPath();
    }
    record(std::move(entry));
    // Recorded before returning, so that hiding or fading out a layer counts as a change; changes
    // below it then go unreported.
    if (layer.isHidden() || state.opacity <= 0) {
        return;
    }
    if (layer.mask()) {
        masked_ = true;
    }
    for (const auto& sublayer : layer.sublayers()) {
        // The state stays at its default here, so moving a hidden sublayer is no change, while
        // showing it is.
        if (sublayer->isHidden()) {
            sublayer->markPresented();
            Entry hidden;
            hidden.layer = sublayer.get();
            hidden.depth = depth + 1;
            hidden.contentRevision = sublayer->contentRevision();
            hidden.hidden = true;
            record(std::move(hidden));
            continue;
        }
        ui::LayerState presented;
        visit(*sublayer, drawnState(*sublayer, presentation, presented), depth + 1, presentation);
    }
}

void SubtreeSnapshot::record(Entry entry) {
    if (next_ < entries_.size()) {
        if (!(entries_[next_] == entry)) {
            entries_[next_] = std::move(entry);
            changed_ = true;
        }
    } else {
        entries_.push_back(std::move(entry));
        changed_ = true;
    }
    ++next_;
}

QRectF SubtreeSnapshot::extent() const {
    QRectF all;
    std::vector<QTransform> toRoot; // by depth: from that layer's space to the root's
    for (const Entry& entry : entries_) {
        // Depth first order makes the parent's transform the last one stored at depth - 1;
        // shrinking drops those of deeper, finished branches.
        toRoot.resize(entry.depth + 1);
        if (entry.depth > 0) {
            // Qt applies the left factor first: layer to parent, then parent to root.
            toRoot[entry.depth] = localTransform(entry.state) * toRoot[entry.depth - 1];
        }
        if (entry.hidden || entry.state.opacity <= 0) {
            continue;
        }
        // masksToBounds is not applied, so clipped sublayers count in full and the result may
        // exceed what shows.
        const QRectF area = toRoot[entry.depth].mapRect(drawnArea(entry));
        all = all.isEmpty() ? area : all | area;
    }
    return all;
}

} // namespace velmora::qt
