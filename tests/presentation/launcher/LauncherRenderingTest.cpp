// Offscreen renders of the whole launcher over the demo home, written as PNG files to the
// renders folder of the build and checked by what each must show.
#include "LauncherHarness.h"

#include "platform/ui/Image.h"
#include "presentation/views/EmptyStateView.h"
#include "presentation/views/FolderPanelView.h"
#include "presentation/views/PageDotView.h"

#include <QColor>
#include <QDir>

#include <cmath>
#include <cstdlib>

namespace velmora::presentation::testing {
namespace {

using base::Rect;
using core::LayoutItem;

constexpr double kScale = 2;

// A blue backdrop standing in for the blurred desktop picture.
std::shared_ptr<const ui::Image> backdrop() {
    constexpr int w = 378;
    constexpr int h = 246;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double t = (x + y) / double(w + h);
            const auto r = static_cast<std::uint32_t>(60 + 50 * t);
            const auto g = static_cast<std::uint32_t>(90 - 30 * t);
            const auto b = static_cast<std::uint32_t>(150 - 20 * t);
            pixels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
        }
    }
    return ui::Image::make(w, h, ui::ColorSpace::sRGB, std::move(pixels));
}

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

QRect pixelsOf(Rect r) {
    return QRect(static_cast<int>(std::floor(r.minX() * kScale)),
                 static_cast<int>(std::floor(r.minY() * kScale)),
                 static_cast<int>(std::ceil(r.width() * kScale)),
                 static_cast<int>(std::ceil(r.height() * kScale)));
}

// The share of a rectangle's pixels that differ clearly between two images.
double changedShare(const QImage& a, const QImage& b, Rect points) {
    const QRect area = pixelsOf(points).intersected(a.rect());
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            changed += distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 30;
        }
    }
    return area.isEmpty() ? 0 : double(changed) / (area.width() * area.height());
}

// The number of near-white pixels (text) in a rectangle of points.
int whitePixels(const QImage& image, Rect points) {
    const QRect area = pixelsOf(points).intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    }
    return count;
}

QColor at(const QImage& image, base::Point point) {
    return image.pixelColor(static_cast<int>(point.x * kScale), static_cast<int>(point.y * kScale));
}

void save(const QImage& image, const std::string& name) {
    QDir().mkpath(VELMORA_RENDERS_DIR);
    ASSERT_TRUE(image.save(QString::fromStdString(std::string(VELMORA_RENDERS_DIR) + "/" + name)));
}

class LauncherRenderingTest : public LauncherHarness {
protected:
    void SetUp() override {
        openDemo();
        vc->setBackgroundImage(backdrop());
        plain = renderBackdrop();
    }
    // The backdrop alone, for telling what the launcher drew.
    QImage renderBackdrop() {
        std::vector<std::pair<ui::View*, bool>> hidden;
        for (const auto& view : vc->view()->subviews()) {
            hidden.emplace_back(view.get(), view->isHidden());
            view->setHidden(true);
        }
        QImage image = render();
        for (const auto& [view, was] : hidden) {
            view->setHidden(was);
        }
        return image;
    }
    // The shown main page's item in `slot`, in the grid view's coordinates.
    Rect iconOf(std::size_t slot) const {
        const HitCell& cell = vc->mainCellsForTesting().at(slot);
        return viewOf(cell.item)->iconRect().offsetBy(cell.cell.minX(), cell.cell.minY());
    }
    Rect nameOf(std::size_t slot) const {
        const HitCell& cell = vc->mainCellsForTesting().at(slot);
        return viewOf(cell.item)->nameTextRect().offsetBy(cell.cell.minX(), cell.cell.minY());
    }
    // Every cell of the shown page shows its icon and its name.
    void expectPageDrawn(const QImage& image) {
        const auto& cells = vc->mainCellsForTesting();
        ASSERT_FALSE(cells.empty());
        for (std::size_t slot = 0; slot < cells.size(); ++slot) {
            SCOPED_TRACE(viewOf(cells[slot].item)->accessibilityLabel());
            EXPECT_GT(changedShare(image, plain, iconOf(slot).insetBy(10, 10)), 0.5);
            EXPECT_GT(whitePixels(image, nameOf(slot)), 30);
        }
    }
    // The dot of page `page` is the bright one.
    void expectCurrentDot(const QImage& image, std::int64_t page) {
        const auto& dots = vc->surfaceForTesting().dotViews();
        ASSERT_GE(dots.size(), 2u);
        for (const auto& dot : dots) {
            const Rect r = dot->frame().insetBy(5, 5);
            const int lightness = at(image, {r.midX(), r.midY()}).lightness();
            if (dot->pageIndex() == page) {
                EXPECT_GT(lightness, 240) << dot->pageIndex();
            } else {
                EXPECT_LT(lightness, 200) << dot->pageIndex();
            }
        }
    }

    QImage plain;
};

TEST_F(LauncherRenderingTest, TheDemoHomesFirstPage) {
    render(); // the compositor scales icons once it has seen their size twice
    const QImage page = render();
    save(page, "launcher-first-page.png");
    expectPageDrawn(page);
    expectCurrentDot(page, 0);
    // The search capsule shows its placeholder and glass.
    const Rect capsule = vc->surfaceForTesting().searchContainer().frame();
    EXPECT_GT(changedShare(page, plain, capsule.insetBy(16, 8)), 0.02);
    // The status line stays hidden without a message.
    EXPECT_TRUE(vc->surfaceForTesting().statusLine().label()->isHidden());
}

TEST_F(LauncherRenderingTest, PageTwoAfterAKeyboardPageTurnMidSlideAndSettled) {
    present();
    const LayoutItem firstOfPageOne = content().mainScreens.at(0).items.at(0);
    const LayoutItem firstOfPageTwo = content().mainScreens.at(1).items.at(0);
    const Rect firstIcon = iconOf(0);
    key(ui::keyCode::rightArrow, "\uF703", {.command = true});
    step(0.06);
    render();
    step(0.02);
    const QImage sliding = render();
    save(sliding, "launcher-page-two-mid-slide.png");
    // Both pages show, the strip part of the way over; the dots already name page two.
    const double shown =
        vc->surfaceForTesting().pageStrip().layer().presentation().position.x - kScreen.width / 2;
    ASSERT_LT(shown, -100);
    ASSERT_GT(shown, -kScreen.width + 100);
    expectCurrentDot(sliding, 1);
    const LauncherItemView& outgoing = *viewOf(firstOfPageOne);
    const LauncherItemView& incoming = *viewOf(firstOfPageTwo);
    const Rect outgoingIcon = firstIcon.offsetBy(shown, 0);
    const Rect incomingIcon =
        incoming.iconRect().offsetBy(incoming.frame().minX() + shown, incoming.frame().minY());
    EXPECT_EQ(outgoing.frame().minX() + outgoing.iconRect().minX(), firstIcon.minX());
    if (outgoingIcon.maxX() > 0) {
        EXPECT_GT(changedShare(sliding, plain, outgoingIcon.insetBy(10, 10)), 0.5);
    }
    ASSERT_LT(incomingIcon.maxX(), kScreen.width);
    EXPECT_GT(changedShare(sliding, plain, incomingIcon.insetBy(10, 10)), 0.5);

    step(0.4);
    EXPECT_EQ(scene().page, 1);
    render();
    const QImage page = render();
    save(page, "launcher-page-two.png");
    expectPageDrawn(page);
    expectCurrentDot(page, 1);
    EXPECT_EQ(vc->mainCellsForTesting().at(0).item, firstOfPageTwo);
    // Page one's views stay built, a page width to the left, out of sight.
    ASSERT_NE(viewOf(firstOfPageOne), nullptr);
    EXPECT_TRUE(viewOf(firstOfPageOne)->isOffPage());
    EXPECT_LT(viewOf(firstOfPageOne)->frame().maxX(), 0);
    // The page left behind is still a Command-arrow away.
    key(ui::keyCode::leftArrow, "\uF702", {.command = true});
    step(0.5);
    EXPECT_EQ(scene().page, 0);
}

TEST_F(LauncherRenderingTest, AnOpenFolderAfterItsZoom) {
    present();
    render();
    std::optional<std::size_t> folderSlot;
    const auto& cells = vc->mainCellsForTesting();
    for (std::size_t slot = 0; slot < cells.size() && !folderSlot; ++slot) {
        if (cells[slot].item.isFolder()) {
            folderSlot = slot;
        }
    }
    ASSERT_TRUE(folderSlot) << "the demo home's first page holds a folder";
    const Rect tile = iconOf(*folderSlot);
    click({tile.midX(), tile.midY()});
    ASSERT_TRUE(scene().openFolderID);
    step(0.1);
    const QImage zooming = render();
    step(0.25);
    render();
    const QImage open = render();
    save(open, "launcher-open-folder.png");
    const FolderPresenter& folder = vc->folderPresenterForTesting();
    ASSERT_NE(folder.panel(), nullptr);
    const Rect plate = folder.geometry()->plateFrame;
    // The plate is drawn, with every icon of the folder's page on it and the name above it.
    EXPECT_GT(changedShare(open, plain, plate.insetBy(20, 20)), 0.3);
    ASSERT_FALSE(folder.cells().empty());
    for (const HitCell& cell : folder.cells()) {
        const LauncherItemView& view = *folder.views().view(cell.item);
        const Rect icon = view.iconRect().offsetBy(cell.cell.minX(), cell.cell.minY());
        SCOPED_TRACE(view.accessibilityLabel());
        EXPECT_GT(changedShare(open, zooming, icon.insetBy(10, 10)), 0.2); // it grew into place
        EXPECT_GT(whitePixels(open, view.nameTextRect().offsetBy(cell.cell.minX(),
                                                                 cell.cell.minY())),
                  30);
    }
    EXPECT_GT(whitePixels(open, folder.panel()->nameField().frame()), 30);
    // The main chrome is faded out: the search capsule and the dots show only the backdrop.
    const Rect capsule = vc->surfaceForTesting().searchContainer().frame();
    EXPECT_LT(changedShare(open, plain, capsule), 0.01);
    for (const auto& dot : vc->surfaceForTesting().dotViews()) {
        EXPECT_LT(changedShare(open, plain, dot->frame()), 0.01);
    }
}

TEST_F(LauncherRenderingTest, ASearchWithResultsShowsThemFirstFocused) {
    type("r");
    type("e");
    EXPECT_EQ(scene().query, "re");
    EXPECT_EQ(searchText(), "re");
    const auto& results = content().searchResults;
    ASSERT_FALSE(results.empty());
    ASSERT_EQ(vc->mainCellsForTesting().size(), results.size());
    for (std::size_t slot = 0; slot < results.size(); ++slot) {
        EXPECT_EQ(vc->mainCellsForTesting()[slot].item, LayoutItem::app(results[slot]));
    }
    render();
    const QImage image = render();
    save(image, "launcher-search-results.png");
    expectPageDrawn(image);
    EXPECT_TRUE(viewOf(LayoutItem::app(results[0]))->isFocusedItem());
    EXPECT_FALSE(viewOf(LayoutItem::app(results[0]))->highlightLayer().isHidden());
    // The query is typed into the capsule.
    const Rect capsule = vc->surfaceForTesting().searchContainer().frame();
    EXPECT_GT(whitePixels(image, capsule.insetBy(20, 8)), 20);
    // The slots after the last result show the backdrop.
    const Rect after =
        vc->mainLayoutForTesting()->cellFrame(static_cast<std::int64_t>(results.size()) + 7);
    EXPECT_EQ(changedShare(image, plain, after), 0);
}

TEST_F(LauncherRenderingTest, ASearchWithoutResultsSaysSo) {
    for (const char* letter : {"q", "x", "z"}) {
        type(letter);
    }
    EXPECT_TRUE(content().searchResults.empty());
    EXPECT_TRUE(vc->mainCellsForTesting().empty());
    const QImage image = render();
    save(image, "launcher-no-results.png");
    const EmptyStateView* empty = vc->surfaceForTesting().emptyState();
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->label().text(), "No Results");
    EXPECT_GT(changedShare(image, plain, empty->glyph().frame()), 0.1);
    EXPECT_GT(changedShare(image, plain, empty->label().frame()), 0.005);
    // No icon is left on the grid: the page's first cell shows the backdrop.
    EXPECT_EQ(changedShare(image, plain, vc->mainLayoutForTesting()->cellFrame(0)), 0);
}

TEST_F(LauncherRenderingTest, EditModeSetsEveryIconJiggling) {
    render();
    const QImage still = render();
    flags({.option = true});
    ASSERT_TRUE(scene().isEditing);
    step(0.07);
    const QImage editing = render();
    save(editing, "launcher-edit-mode.png");
    const auto& cells = vc->mainCellsForTesting();
    int turned = 0;
    for (std::size_t slot = 0; slot < cells.size(); ++slot) {
        EXPECT_TRUE(viewOf(cells[slot].item)->isJiggling());
        // A turn of a degree or two moves the icon's edges, not its middle.
        turned += changedShare(editing, still, iconOf(slot)) > 0.005;
        EXPECT_LT(changedShare(editing, still, iconOf(slot).insetBy(30, 30)), 0.1);
    }
    EXPECT_GT(turned, static_cast<int>(cells.size()) / 2);
    flags({});
    EXPECT_FALSE(scene().isEditing);
    EXPECT_FALSE(viewOf(cells[0].item)->isJiggling());
}

} // namespace
} // namespace velmora::presentation::testing
