#pragma once

#include "base/Geometry.h"
#include "base/Uuid.h"
#include "core/model/LayoutDocument.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::presentation {

// The multi-selection of applications: the identifiers, the container they belong to (none for
// the main surface, else the folder whose panel was open) and, while a rubber band is dragged,
// where the band began and what it adds to. Only applications are selected. A plain model.
class Selection {
public:
    using Container = std::optional<base::Uuid>;
    // A band being dragged: its start and the selection it adds to.
    struct Band {
        base::Point start;
        std::unordered_set<std::string> base;
    };

    const std::unordered_set<std::string>& apps() const { return apps_; }
    const Container& container() const { return container_; }
    bool isEmpty() const { return apps_.empty(); }
    bool contains(const std::string& appID) const { return apps_.contains(appID); }
    std::size_t size() const { return apps_.size(); }

    // Toggles `appID` in `current`; a selection of another container is emptied first.
    void toggle(const std::string& appID, const Container& current);
    // Adds `appID` in `current`; a selection of another container is emptied first, so a stack
    // never mixes containers.
    void insert(const std::string& appID, const Container& current);
    // Empties the selection and forgets its container; false when there was nothing to forget.
    bool clear();

    // Starts a band at `start` in `current`: it adds to the selection when that belongs to
    // `current`, else the selection starts empty there.
    void beginBand(base::Point start, const Container& current);
    // The band now covers `covered`: the selection is its base and those.
    void coverBand(const std::unordered_set<std::string>& covered);
    // The band ends; the selection stays.
    void endBand() { band_ = std::nullopt; }
    const std::optional<Band>& band() const { return band_; }

    // The selected applications in the order `document` holds them, folders' members in their
    // place; identifiers the document lacks are left out.
    std::vector<std::string> ordered(const core::LayoutDocument& document) const;

private:
    std::unordered_set<std::string> apps_ = {};
    Container container_ = std::nullopt;
    std::optional<Band> band_ = std::nullopt;
};

} // namespace velmora::presentation
