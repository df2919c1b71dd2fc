#pragma once

#include "base/Geometry.h"
#include "base/Uuid.h"
#include "presentation/launcher/Drag.h"
#include "presentation/launcher/HitCell.h"
#include "presentation/launcher/ItemHandlers.h"
#include "presentation/launcher/ItemViewRegistry.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::ui {
class View;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

// The item views of the main surface in the page strip: the shown page's, its neighbours' while
// they slide into view, and those of farther pages as the warm-up builds them; plus the hit
// cells of the shown page. It places what the plan says; the controller decides what each view
// shows. Main thread.
class MainPagePresenter {
public:
    // What one render lays out.
    struct Input {
        const std::vector<std::vector<core::LayoutItem>>* pages = nullptr;
        const GridLayoutEngine::Layout* layout = nullptr;
        std::int64_t scenePage = 0;
        bool showsNeighbourPages = false;
        std::int64_t warmBudget = 0; // new views the pages not laid out in full may get
        const std::optional<Drag>* drag = nullptr;
        std::optional<std::int64_t> focusSlot = std::nullopt; // the shown page's focused slot
        bool animated = false; // moved views of the shown page glide
    };

    // Views go into `pageStrip`, which pages are as wide as; views are made on `windowServer`.
    // Both outlive the presenter.
    MainPagePresenter(ui::View& pageStrip, const ui::WindowServer& windowServer);

    MainPagePresenter(const MainPagePresenter&) = delete;
    MainPagePresenter& operator=(const MainPagePresenter&) = delete;

    // Brings the views and cells up to date; true when a view went unbuilt for lack of budget
    // (a warm-up step should follow).
    bool update(const Input& input, const ItemHandlers& handlers);
    // Removes every view and cell (nothing is shown before the first catalog).
    void clear();

    // The rectangle of folder `folderID`'s tile on the shown page, in `root`'s coordinates:
    // the middle `tileFraction` of its icon; none when it is not on the shown page or not in
    // view.
    std::optional<base::Rect> folderTileRect(const base::Uuid& folderID, const ui::View& root,
                                             double tileFraction) const;

    const ItemViewRegistry& views() const { return views_; }
    // The shown page's hit cells, in slot order.
    const std::vector<HitCell>& cells() const { return cells_; }

private:
    ui::View& pageStrip_; // not owned
    ItemViewRegistry views_;
    std::vector<HitCell> cells_ = {};
};

} // namespace velmora::presentation
