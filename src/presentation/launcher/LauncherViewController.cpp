/*
 * Connects the launcher's helpers and runs its render pass. Events from the grid view go to the
 * input controller, scene effects come back through perform(), and state changes reach the screen
 * when render() runs. A pass rebuilds the content from the coordinator's layout, fits the scene to
 * it, and then updates the pages, dots, status line, folder panel and empty state from that one
 * result. Passes never nest: a request made during one is remembered and served when it ends. The
 * drag, the edit flag and a held-back catalog depend on each other, so code that ends a drag or
 * edit mode clears its state before it renders or commits.
 */
#include "presentation/launcher/LauncherViewController.h"

#include "base/DiagnosticLine.h"
#include "base/Localized.h"
#include "coordinator/LayoutCoordinator.h"
#include "features/launching/ApplicationLauncher.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MotionSettings.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowServer.h"
#include "presentation/display/DisplayCoordinator.h"
#include "presentation/launcher/EmptyStateRule.h"
#include "presentation/launcher/ItemMotion.h"
#include "presentation/views/IconCache.h"
#include "presentation/views/LauncherItemView.h"
#include "presentation/views/SortNoticeView.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace velmora::presentation {

// Members are initialized in the order of their declaration, not of this list. The surface must
// stay declared before the page, folder, slide and text helpers, which take references into it,
// and `profile_` before everything built from it. Initializers read `profile_` because the
// parameter `profile` has been moved from by then.
LauncherViewController::LauncherViewController(coordinator::LayoutCoordinator& coordinator,
                                               DisplayCoordinator& display, IconCache& iconCache,
                                               VisualProfile profile, StatusProvider statusProvider,
                                               Services services)
    : coordinator_(coordinator), display_(display), iconCache_(iconCache),
      windowServer_(services.windowServer), profile_(std::move(profile)),
      statusProvider_(std::move(statusProvider)),
      rasterCache_(services.windowServer.imageRenderer()),
      surface_(profile_, services.windowServer, services.mainScheduler),
      mainPage_(surface_.pageStrip(), services.windowServer),
      folders_(*surface_.gridView(), surface_.pageStrip(), layoutEngine_, profile_,
               services.windowServer),
      slides_(*this, surface_, folders_, services.mainScheduler, services.mainExecutor),
      editSession_(*this, coordinator, services.mainExecutor),
      textFields_(*this, surface_.searchField().textField(), coordinator, services.mainExecutor) {
    // The coordinator outlives this controller and keeps the callback installed below, so the
    // callback must check a weak pointer before it touches anything here.
    const auto weak = weakFactory_.weak();
    // Replaces whatever was installed before: failures are shown in this launcher.
    coordinator_.onPersistenceFailure = [weak](const core::LauncherError& error) {
        if (weak) {
            weak->noteFailure(error);
        }
    };
    surface_.sortNotice().onAction = [weak] {
        if (weak && weak->onRequestCustomOrder) {
            weak->onRequestCustomOrder();
        }
    };
    // The folder presenter is a member and its callbacks go away with it, so these capture `this`
    // where the others hold the controller weakly.
    folders_.onNameFieldCreated = [this](ui::TextField& field) {
        textFields_.attachNameField(field);
    };
    // A folder swipe and a rename both belong to the folder being left, so neither may carry on
    // into what is shown next.
    folders_.onLeavingFolder = [this] {
        slides_.abandonFolderSwipe();
        textFields_.endRename();
    };
    folders_.onDotActivated = [this](std::int64_t page) { slides_.activateFolderDot(page); };
    folders_.folderTileRect = [this](const base::Uuid& folderID) {
        return mainPage_.folderTileRect(folderID, *surface_.gridView(),
                                        profile_.folderTileFraction);
    };
    folders_.mayAnimate = [this] { return mayAnimate(); };
    folders_.onSampleFrames = [this](const std::string& label) { sampleFrames(label); };
    installInputClosures();
}

LauncherViewController::~LauncherViewController() = default;

void LauncherViewController::installInputClosures() {
    LauncherGridView& grid = *surface_.gridView();
    const auto weak = weakFactory_.weak();
    // Each closure does nothing once the controller is gone.
    const auto forward = [weak](auto handler) {
        // `handler` is a pointer to a member function of the input controller, which lets one
        // wrapper serve the scroll, flags and mouse events. Keys and the context menu return a
        // value and so have closures of their own.
        return [weak, handler](const auto& event) {
            if (weak) {
                (weak->input_.*handler)(event);
            }
        };
    };
    // Once the controller is gone the answer is false, so the key counts as not handled.
    grid.onKeyDown = [weak](const ui::KeyEvent& event) {
        return weak && weak->input_.handleKeyDown(event);
    };
    grid.onScroll = forward(&InputController::handleScroll);
    grid.onFlagsChanged = forward(&InputController::handleFlagsChanged);
    grid.onMouseDown = forward(&InputController::handleMouseDown);
    grid.onMouseDragged = forward(&InputController::handleMouseDragged);
    grid.onMouseUp = forward(&InputController::handleMouseUp);
    grid.contextMenuProvider =
        [weak](const ui::MouseEvent& event) -> std::shared_ptr<const ui::Menu> {
        return weak ? weak->input_.contextMenu(event) : nullptr;
    };
    grid.onSizeChange = [weak] {
        if (weak) {
            weak->viewDidLayout();
        }
    };
}

// Operations of the runtime and the window.

void LauncherViewController::setPointerEvidence(std::shared_ptr<TrackingEvidenceLog> log) {
    // The evidence recorder and the frame sampler receive only a raw pointer. The shared pointer
    // kept here is what holds the log alive for them; an empty one hands both null.
    pointerEvidence_ = std::move(log);
    evidence_.setLog(pointerEvidence_.get());
    frameSampler_.setLog(pointerEvidence_.get());
}

void LauncherViewController::noteFailure(const core::LauncherError& error) {
    if (onDiagnostic) {
        onDiagnostic(base::DiagnosticLine("failure").add("kind", error.diagnosticCode()).text());
    }
    // The message stays in the status line, ahead of the status text, until a later failure
    // replaces it or opening an application clears it.
    errorMessage_ = error.localizedMessage();
    render(false);
}

void LauncherViewController::updateCatalog(core::CatalogSnapshot snapshot, bool immediately) {
    // `immediately` overrides both conditions, so such a snapshot is offered without holding it
    // back even in the middle of a drag.
    const bool holdBack = !immediately && (scene_.isEditing || drag_);
    // Only a snapshot that was taken changes what is shown. After any other answer the eligibility
    // and the screen stay as they are.
    if (content_.offerCatalog(std::move(snapshot), holdBack) ==
        LauncherContent::CatalogOffer::taken) {
        clearEligibility();
        render(false);
    }
}

void LauncherViewController::applyDisplayOptions(DisplayOptions options) {
    const DisplayOptions current = content_.displayOptions();
    if (options == current) {
        return;
    }
    // Dragging and editing belong to the custom order, so choosing any other order ends the drag,
    // the selection and the edit session while the old options are still in force. This also runs
    // when only the grid size changes under a sorted order.
    if (options.sort != core::SortMode::custom) {
        cancelInFlightDrag("sortChanged");
        // No highlight refresh is asked for, because the render at the end hands the emptied
        // selection to the views.
        clearSelection(false);
        if (scene_.isEditing) {
            // The flag is cleared before the commit. A render during the commit would otherwise
            // still draw edit mode and keep a held-back catalog waiting.
            scene_.isEditing = false;
            commitEditSession(std::nullopt, false);
        }
    } else {
        // The notice offers a switch to the custom order, which has nothing left to offer once
        // that order is chosen.
        surface_.sortNotice().hide();
    }
    if (options.grid != current.grid) {
        sampleFrames("gridRelayout");
    }
    content_.setDisplayOptions(options);
    render(false);
}

void LauncherViewController::updateAppDates(core::AppDatesByID dates) {
    if (!content_.setAppDates(std::move(dates))) {
        return;
    }
    // The dates are stored under every order, but only these two sort by them. Under another order
    // the render is skipped, and a later switch to a date order renders through
    // applyDisplayOptions().
    const core::SortMode sort = content_.displayOptions().sort;
    if (sort == core::SortMode::dateAdded || sort == core::SortMode::lastOpened) {
        render(false);
    }
}

bool LauncherViewController::hasInteractionInProgress() const {
    const PressTracking& press = input_.press();
    return drag_ || press.candidate() || hasSelectionBand() || press.pointerDownTime() ||
           scene_.isEditing;
}

void LauncherViewController::cancelInFlightDrag(std::string_view reason) {
    if (!drag_) {
        return;
    }
    if (onDiagnostic) {
        onDiagnostic(base::DiagnosticLine("dragCancelled").add("reason", reason).text());
    }
    // The drag must be gone before the render below, which would otherwise draw it again and leave
    // a held-back catalog waiting.
    drag_ = std::nullopt;
    // An implicit edit session ends with the drag and its draft is dropped. An explicit one stays
    // open, so the user remains in edit mode with the changes made so far.
    if (editSession_.isImplicit()) {
        editSession_.discard();
        scene_.isEditing = false;
    }
    render(false);
}

void LauncherViewController::clearSelection(bool render) {
    if (selection_.empty() && !selectionFolderID_) {
        return;
    }
    selection_.clear();
    selectionFolderID_ = std::nullopt;
    // In this method `render` is the parameter and hides the member function of that name. The
    // refresh touches only the highlights and runs no render pass.
    if (render) {
        refreshSelectionHighlights();
    }
}

void LauncherViewController::commitEditSession(std::optional<DismissReason> dismissAfter,
                                               bool animatedReflow) {
    editSession_.commit(dismissAfter, animatedReflow);
}

void LauncherViewController::setBackgroundImage(std::shared_ptr<const ui::Image> image) {
    surface_.setBackgroundImage(std::move(image));
}

void LauncherViewController::showSortNotice() {
    // The notice is placed by the layout of the last render, so before the first complete one
    // there is nowhere to put it and the call does nothing.
    if (mainLayout_) {
        surface_.sortNotice().show(SortNoticeView::sortedMessage(content_.displayOptions().sort),
                                   base::localized("Switch to Custom"), *mainLayout_);
    }
}

void LauncherViewController::sampleFrames(const std::string& label) {
    frameSampler_.sample(label, surface_.gridView()->window() != nullptr);
}

void LauncherViewController::rebuildStatusLine() {
    std::optional<std::string> text = errorMessage_;
    // The provider is asked only while there is no error, and its answer may be empty too.
    if (!text && statusProvider_) {
        text = statusProvider_();
    }
    surface_.statusLine().show(text);
}

void LauncherViewController::perform(const Effect& effect) {
    std::visit(
        [this](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Effect::OpenApp>) {
                // The old error is cleared before the launch. Clearing it afterwards would wipe
                // out a failure reported while the application is being opened.
                errorMessage_ = std::nullopt;
                render(false);
                if (launcher != nullptr) {
                    launcher->open(value.appID);
                }
            } else if constexpr (std::is_same_v<Case, Effect::Dismiss>) {
                // The drag goes first because cancelling it may discard an implicit session and
                // leave edit mode. The check below then finds no editing and dismisses directly,
                // so a dropped draft is never committed.
                cancelInFlightDrag("dismiss");
                clearSelection(false);
                slides_.finishSlideNow();
                if (scene_.isEditing) {
                    scene_.isEditing = false;
                    // The reason travels with the commit, so the draft is dealt with before the
                    // launcher hides. Calling the display directly here would skip that.
                    commitEditSession(value.reason, false);
                } else {
                    display_.dismiss(value.reason);
                }
            } else if constexpr (std::is_same_v<Case, Effect::CommitEdits>) {
                commitEditSession(value.dismissAfter, false);
            } else if constexpr (std::is_same_v<Case, Effect::Render>) {
                render(false);
            } else {
                // Every alternative without a branch above ends here. A new kind of effect needs
                // its own branch, or it will cancel the edit session.
                editSession_.cancel();
            }
        },
        effect.value());
}

void LauncherViewController::finishSlideNow() {
    slides_.finishSlideNow();
}

void LauncherViewController::slidePage(std::int64_t delta, double fromOffset) {
    slides_.slidePage(delta, fromOffset);
}

void LauncherViewController::turnPageFromKeyboard(std::int64_t delta) {
    slides_.turnPageFromKeyboard(delta);
}

void LauncherViewController::abandonFolderSwipe() {
    slides_.abandonFolderSwipe();
}

void LauncherViewController::fly(std::vector<ItemMotion::Flight> flights, double iconSide) {
    ItemMotion::fly(std::move(flights), iconSide, [weak = weakFactory_.weak()] {
        if (weak) {
            // Items in this set stay hidden while their icons fly. It must be empty before the
            // render, or the landed items would remain hidden.
            weak->landingItems_.clear();
            weak->render(false);
        }
    });
}

void LauncherViewController::viewDidLayout() {
    surface_.layOutBackground();
    // A pass can itself resize views. Asking for a render from there would queue another pass,
    // which could resize them again and so repeat without end.
    if (!isRendering_) {
        render(false);
    }
}

// Rendering.

void LauncherViewController::render(bool animatedReflow) {
    if (isRendering_) {
        // A render asked for from inside one runs after it, never in the middle of it.
        renderAgain_ = true;
        // Any number of requests during a pass become one follow-up, animated if at least one of
        // them asked for it: a plain request and an animated one give a single animated pass.
        renderAgainAnimated_ = renderAgainAnimated_ || animatedReflow;
        return;
    }
    // True means the deferred catalog went through updateCatalog(), which does its own rendering,
    // so going on would draw the same state twice. A grid without a size is left alone too; its
    // next size change asks for a render again.
    if (applyDeferredCatalog() || surface_.gridView()->bounds().isEmpty()) {
        return;
    }
    // Set only after the deferred catalog was handled. Were it set earlier, the render started by
    // that catalog would merely be queued.
    isRendering_ = true;
    // This must come before anything that reads the content or the scene, since it replaces both:
    // the pages below depend on the new content and the query.
    rebuildContent();
    const std::vector<LauncherContent::Page> pages = content_.surfacePages(scene_.query);
    const DisplayOptions& options = content_.displayOptions();
    const GridLayoutEngine::Layout layout = layoutEngine_.layout(
        surface_.gridView()->bounds().size, static_cast<std::int64_t>(pages.size()),
        options.grid.columns, options.grid.rows);
    // Kept beyond the pass for the sort notice, which is placed between renders.
    mainLayout_ = layout;
    surface_.layOutChrome(layout, slides_.state().showsNeighbourPages);
    layoutMainSurface(pages, layout, animatedReflow);
    rebuildDots(layout, static_cast<std::int64_t>(pages.size()));
    rebuildStatusLine();
    updateFolderPanel(animatedReflow);
    updateEmptyState(pages);
    requestEligibilityForVisibleApps();
    surface_.setChromeHidden(scene_.openFolderID.has_value(), mayAnimate());
    textFields_.syncSearchField();
    rasterCache_.finishRender(false);
    // Stands in for the application list before the first catalog, so the icon cache still
    // receives a valid, empty one.
    static const std::vector<core::AppRecord> noApps;
    iconCache_.retainCurrentDirectory(content_.catalog() ? content_.catalog()->apps : noApps,
                                      content_.content().folders, profile_);
    isRendering_ = false;
    ++renderCount_;
    // The flags are reset before the follow-up starts, so a request made during that pass is
    // recorded afresh and not lost. It runs only now that `isRendering_` is false; earlier it
    // would just queue itself again.
    if (std::exchange(renderAgain_, false)) {
        render(std::exchange(renderAgainAnimated_, false));
    }
}

bool LauncherViewController::applyDeferredCatalog() {
    if (scene_.isEditing || drag_ || !content_.deferredCatalog()) {
        return false;
    }
    std::optional<core::CatalogSnapshot> deferred = content_.takeDeferredCatalog();
    if (!deferred) {
        return false; // a stale one was dropped: render on
    }
    // The snapshot has to be out of the content by now: updateCatalog() renders, and that render
    // looks for a deferred catalog again. Nothing is edited or dragged at this point, so it is not
    // held back a second time.
    updateCatalog(std::move(*deferred), false);
    return true;
}

void LauncherViewController::rebuildContent() {
    // While a draft exists it is what gets drawn, so unsaved edits are visible. Otherwise the
    // committed layout is used.
    const core::LayoutDocument& document =
        coordinator_.draft() ? *coordinator_.draft() : coordinator_.committed();
    content_.rebuild(document, scene_.query, std::nullopt, profile_.folderColumns);
    // The scene may name a page, folder or focus that the new content no longer has. Fitting it
    // here lets the later steps use it without checking again.
    scene_ = scene_.sanitize(content_.content());
}

void LauncherViewController::layoutMainSurface(const std::vector<LauncherContent::Page>& pages,
                                               const GridLayoutEngine::Layout& layout,
                                               bool animated) {
    if (!content_.catalog()) {
        mainPage_.clear();
        return;
    }
    // The input borrows the pages, the layout and the drag by pointer. It is good for this one
    // update and must not be kept.
    MainPagePresenter::Input input;
    input.pages = &pages;
    input.layout = &layout;
    input.scenePage = scene_.page;
    input.showsNeighbourPages = slides_.state().showsNeighbourPages;
    input.warmBudget = slides_.takeWarmBudget();
    input.drag = &drag_;
    // The first search result shows as focused while nothing else is.
    if (!drag_) {
        // This affects the drawing alone. With a query and no focus, slot 0 is highlighted while
        // `scene_.focusIndex` stays empty, so a following move still starts from no focus. During
        // a drag no slot is set at all.
        input.focusSlot = scene_.focusIndex       ? scene_.focusIndex
                          : !scene_.query.empty() ? std::optional<std::int64_t>(0)
                                                  : std::nullopt;
    }
    input.animated = animated;
    // The handlers refer to this state, so it needs a name and must live until update() has
    // returned.
    const ItemPresenter::State state = itemState();
    if (mainPage_.update(input, itemHandlers(state, colorSpace()))) {
        slides_.scheduleNeighbourWarmup();
    }
}

void LauncherViewController::rebuildDots(const GridLayoutEngine::Layout& layout,
                                         std::int64_t pageCount) {
    surface_.rebuildDots(layout, pageCount, scene_.page,
                         [weak = weakFactory_.weak()](std::int64_t page) {
                             if (weak) {
                                 weak->slides_.activateMainDot(page);
                             }
                         });
}

void LauncherViewController::updateFolderPanel(bool animated) {
    FolderPresenter::Input input;
    const LauncherSceneReducer::Content& content = content_.content();
    // With no folder open, the folder and its pages keep their defaults. The presenter is still
    // updated on each pass, which is how it learns that a folder was closed.
    if (scene_.openFolderID) {
        input.folder = content.folder(*scene_.openFolderID);
        // A folder without an entry in the page map leaves the pages at their default; looking it
        // up with find() avoids assuming that there is one.
        if (const auto pages = content.folderPages.find(*scene_.openFolderID);
            pages != content.folderPages.end()) {
            input.pages = &pages->second;
        }
    }
    input.folderPage = scene_.folderPage;
    input.focusIndex = scene_.focusIndex;
    input.drag = &drag_;
    input.folderMotion = slides_.state().folderMotion;
    input.space = colorSpace();
    input.animated = animated;
    // A temporary passed straight to itemHandlers() would be destroyed before update() ran, and
    // applyState would then read a dead object.
    const ItemPresenter::State state = itemState();
    const ItemHandlers handlers = itemHandlers(state, input.space);
    folders_.update(input, handlers);
}

void LauncherViewController::updateEmptyState(const std::vector<LauncherContent::Page>& pages) {
    const auto message =
        emptyStateMessage(content_.catalog().has_value(), scene_.openFolderID.has_value(),
                          scene_.query, !content_.content().searchResults.empty(), pages);
    if (message) {
        surface_.showEmptyState(message->text, message->glyphVisible);
    } else {
        surface_.hideEmptyState();
    }
}

ui::ColorSpace LauncherViewController::colorSpace() const {
    const ui::Window* window = surface_.gridView()->window();
    // Device RGB covers two cases: the grid is in no window yet, or its window reports no colour
    // space.
    return window != nullptr ? window->colorSpace().value_or(ui::ColorSpace::deviceRGB)
                             : ui::ColorSpace::deviceRGB;
}

bool LauncherViewController::mayAnimate() const {
    return isWindowVisible() && !ui::MotionSettings::reduceMotion();
}

ItemHandlers LauncherViewController::itemHandlers(const ItemPresenter::State& state,
                                                  ui::ColorSpace space) {
    ItemHandlers handlers;
    // The state and the space outlive the handlers: both are the caller's for one pass.
    handlers.configure = [this, space](LauncherItemView& view, const core::LayoutItem& item,
                                       const GridLayoutEngine::Layout& grid) {
        return itemPresenter_.configure(view, item, grid, space, content_, scene_.query,
                                        landingItems_);
    };
    handlers.move = [](LauncherItemView& view, base::Rect frame, bool glide) {
        ItemMotion::move(view, frame, glide);
    };
    handlers.applyState = [&state](LauncherItemView& view, const core::LayoutItem& item) {
        ItemPresenter::applyState(view, item, state);
    };
    return handlers;
}

ItemPresenter::State LauncherViewController::itemState() {
    ItemPresenter::State state;
    // The state points at the controller's own members and copies none of them, so it shows their
    // current values and must not outlive the controller.
    state.drag = &drag_;
    state.landingItems = &landingItems_;
    state.selection = &selection_;
    state.isEditing = scene_.isEditing;
    state.isDeletable = [](const std::string&) { return false; };
    // Called with an application's id, this returns the action for that one item. The action owns
    // a copy of the id and holds the controller weakly, so a view may keep it.
    state.deleteAction = [weak = weakFactory_.weak()](const std::string& appID) {
        return [weak, appID] {
            if (weak) {
                weak->requestDeletion(appID);
            }
        };
    };
    return state;
}

void LauncherViewController::refreshSelectionHighlights() {
    // A short path for changes of the selection alone, visiting the views that already exist.
    // Folder tiles are skipped because the selection holds application ids only.
    const auto apply = [this](const core::LayoutItem& item, LauncherItemView& view) {
        if (item.isApp()) {
            // During a drag no item is shown as selected, although the selection itself is kept.
            view.setSelected(!drag_ && selection_.contains(item.appID()));
        }
    };
    mainPage_.views().forEach(apply);
    // The open folder has item views of its own, and a selected application can be among them.
    folders_.views().forEach(apply);
}

// The hosts' operations.

bool LauncherViewController::isLayoutReadOnly() const {
    return coordinator_.isReadOnly();
}

base::Point LauncherViewController::gridPoint(const ui::MouseEvent& event) const {
    return surface_.gridView()->convertFromWindow(event.locationInWindow);
}

std::int64_t LauncherViewController::surfacePageCount() const {
    return content_.surfacePageCount(scene_.query);
}

double LauncherViewController::surfaceWidth() const {
    return surface_.gridView()->bounds().width();
}

std::int64_t LauncherViewController::openFolderPageCount() const {
    // Zero means either that no folder is open or that the open one has no entry in the page map,
    // so a caller cannot tell the two apart.
    if (!scene_.openFolderID) {
        return 0;
    }
    const auto& pages = content_.content().folderPages;
    const auto found = pages.find(*scene_.openFolderID);
    return found == pages.end() ? 0 : static_cast<std::int64_t>(found->second.size());
}

std::optional<base::Rect> LauncherViewController::folderPlate() const {
    // The panel and its geometry are checked separately, since the plate has a position only when
    // both exist.
    if (folders_.panel() == nullptr || !folders_.geometry()) {
        return std::nullopt;
    }
    return folders_.geometry()->plateFrame;
}

void LauncherViewController::moveFocus(FocusDirection direction) {
    // The item count and the column count come from one call, so the focus moves within whatever
    // the scene currently shows.
    const auto current = scene_.currentItems(content_.content());
    scene_.focusIndex =
        movedFocus(direction, scene_.focusIndex, static_cast<std::int64_t>(current.items.size()),
                   current.columns);
    render(false);
}

void LauncherViewController::focusSearchField() {
    textFields_.focusSearchField();
}

void LauncherViewController::typeIntoSearch(const ui::KeyEvent& event, const std::string& text) {
    textFields_.typeFromGrid(event, text);
}

std::shared_ptr<const ui::Menu> LauncherViewController::backgroundMenu() {
    return backgroundMenuProvider ? backgroundMenuProvider() : nullptr;
}

void LauncherViewController::dismiss(DismissReason reason) {
    // This goes straight to the display. Cancelling a drag, clearing the selection and saving a
    // draft happen only on the way through a Dismiss effect in perform().
    display_.dismiss(reason);
}

void LauncherViewController::leaveEditModeCommitting() {
    // Outside edit mode this does nothing, so calling it twice does not commit twice.
    if (scene_.isEditing) {
        scene_.isEditing = false;
        commitEditSession(std::nullopt, false);
    }
}

void LauncherViewController::focusGrid() {
    if (ui::Window* window = surface_.gridView()->window()) {
        window->makeFirstResponder(surface_.gridView().get());
    }
}

std::optional<base::Uuid> LauncherViewController::panelFolderID() const {
    // Without a panel the answer is empty, whatever folder the presenter last had.
    return folders_.panel() != nullptr ? folders_.panelFolderID() : std::nullopt;
}

bool LauncherViewController::isWindowVisible() const {
    const ui::Window* window = surface_.gridView()->window();
    return window != nullptr && window->isVisible();
}

bool LauncherViewController::isIdleForWarmup() const {
    // Warming waits for the drag and for both swipes, the main pages' and the folder's, so that it
    // does not compete with a gesture for the main thread.
    return !drag_ && input_.swipe().isIdle() && input_.folderSwipe().isIdle() &&
           display_.state().isVisible();
}

base::Task<void> LauncherViewController::prewarmIcons() {
    std::vector<core::AppRecord> apps;
    if (content_.catalog()) {
        // The list is copied so that the task has its own when a new catalog replaces this one.
        // Without a catalog the task gets an empty list.
        apps = content_.catalog()->apps;
    }
    return iconCache_.prewarm(std::move(apps), colorSpace());
}

void LauncherViewController::goToPage(std::int64_t page) {
    // Only the navigation state is replaced here. The new page appears with the next render, which
    // the caller has to ask for.
    scene_ = scene_.goToPage(page, content_.content());
}

void LauncherViewController::turnPage(std::int64_t delta) {
    scene_ = scene_.turnPage(delta, content_.content());
}

bool LauncherViewController::selectionAllowed() const {
    // All three conditions must hold. Typing a query turns selection off even in the custom order,
    // because search results are not the layout's own arrangement.
    return content_.displayOptions().sort == core::SortMode::custom && scene_.query.empty() &&
           !coordinator_.isReadOnly();
}

// Left to the drag, the selection and deleting, which build on this controller: the hooks
// their handlers call, doing nothing yet.

void LauncherViewController::beginDrag(const DragCandidate&, base::Point) {}

void LauncherViewController::updateDragHover(base::Point) {}

void LauncherViewController::finishDrag(base::Point) {}

base::TimerHandle LauncherViewController::startLongPress(const DragCandidate&) {
    return {};
}

void LauncherViewController::handleCommandPress(base::Point) {}

void LauncherViewController::toggleSelection(const std::string&) {}

void LauncherViewController::updateSelectionBand(base::Point) {}

void LauncherViewController::endSelectionBand() {}

void LauncherViewController::requestDeletion(const std::string&) {}

void LauncherViewController::requestEligibilityForVisibleApps() {}

void LauncherViewController::clearEligibility() {}

} // namespace velmora::presentation
