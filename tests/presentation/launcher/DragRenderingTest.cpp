// Offscreen renders of the drag over the demo home, written as PNG files to the renders folder
// of the build: a drag mid-flight with its gap open, a stack with its count badge, and edit
// mode with its delete badges.
#include "DragHarness.h"

#include "features/recycling/ApplicationRecycling.h"
#include "platform/ui/Image.h"

#include <QColor>
#include <QDir>

#include <cmath>

namespace velmora::presentation::testing {
namespace {

using base::Rect;
using core::LayoutItem;

constexpr double kScale = 2;

// A plain blue backdrop, standing in for the blurred desktop picture.
std::shared_ptr<const ui::Image> backdrop() {
    return ui::Image::make(64, 64, ui::ColorSpace::sRGB,
                           std::vector<std::uint32_t>(64 * 64, 0xFF3C5A96u));
}

// The share of the pixels of `points` that differ clearly between two images.
double changedShare(const QImage& a, const QImage& b, Rect points) {
    const QRect area =
        QRect(static_cast<int>(points.minX() * kScale), static_cast<int>(points.minY() * kScale),
              static_cast<int>(points.width() * kScale), static_cast<int>(points.height() * kScale))
            .intersected(a.rect());
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            changed += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                           std::abs(p.blue() - q.blue()) >
                       30;
        }
    }
    return area.isEmpty() ? 0 : double(changed) / (area.width() * area.height());
}

// The share of the pixels of `points` that show the plain backdrop.
double backdropShare(const QImage& image, Rect points) {
    int plain = 0;
    int all = 0;
    for (int y = static_cast<int>(points.minY() * kScale); y < points.maxY() * kScale; ++y) {
        for (int x = static_cast<int>(points.minX() * kScale); x < points.maxX() * kScale; ++x) {
            const QColor c = image.pixelColor(x, y);
            plain +=
                std::abs(c.red() - 0x3C) + std::abs(c.green() - 0x5A) + std::abs(c.blue() - 0x96) <
                24;
            ++all;
        }
    }
    return all == 0 ? 0 : double(plain) / all;
}

// How many clearly red pixels `points` holds.
int redPixels(const QImage& image, Rect points) {
    int count = 0;
    for (int y = static_cast<int>(points.minY() * kScale); y < points.maxY() * kScale; ++y) {
        for (int x = static_cast<int>(points.minX() * kScale); x < points.maxX() * kScale; ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 110 && c.blue() < 110;
        }
    }
    return count;
}

void save(const QImage& image, const std::string& name) {
    QDir().mkpath(VELMORA_RENDERS_DIR);
    ASSERT_TRUE(image.save(QString::fromStdString(std::string(VELMORA_RENDERS_DIR) + "/" + name)));
}

// Every application may go.
class AllowingRecycler final : public recycling::ApplicationRecycling {
public:
    recycling::DeletionEligibility eligibility(const core::AppRecord&, bool) override {
        return recycling::DeletionEligibility::eligible();
    }
    base::Task<void> recycle(core::AppRecord, bool) override { co_return; }
};

class DragRenderingTest : public DragHarness {
protected:
    void SetUp() override {
        openDemo();
        vc->setBackgroundImage(backdrop());
        present();
        render(); // the compositor scales icons once it has seen their size twice
        still = render();
    }
    // The slots of the shown page that hold applications.
    std::vector<std::int64_t> appSlots() const {
        std::vector<std::int64_t> found;
        const auto& cells = vc->mainCellsForTesting();
        for (std::size_t slot = 0; slot < cells.size(); ++slot) {
            if (cells[slot].item.isApp()) {
                found.push_back(static_cast<std::int64_t>(slot));
            }
        }
        return found;
    }
    QImage frame() {
        render();
        return render();
    }

    QImage still;
};

TEST_F(DragRenderingTest, ADragMidFlightWithItsGapOpen) {
    const std::vector<std::int64_t> apps = appSlots();
    ASSERT_GE(apps.size(), 6u);
    const LayoutItem carried = vc->mainCellsForTesting().at(apps[0]).item;
    pickUp(iconCentre(apps[0]));
    // The gap opens before the sixth application once the pointer has dwelt there.
    const std::int64_t gapSlot = apps[5];
    dwellAt(before(gapSlot));
    hold(0.5); // the reflow settles
    ASSERT_TRUE(vc->drag());
    ASSERT_TRUE(vc->drag()->placeholder);
    const std::int64_t gap = *vc->drag()->placeholder;
    // The pointer rests on the gap's name line: the proxy hangs just below the open slot.
    const Rect gapIcon = iconSquare(gap);
    const base::Point pointer{gapIcon.midX(), gapIcon.maxY() + 40};
    moveTo(pointer);
    ASSERT_EQ(vc->drag()->placeholder, gap);
    const QImage image = frame();
    save(image, "launcher-drag-gap.png");
    // Where an icon stood the gap shows the backdrop; the carried icon's slot is taken by its
    // neighbour; the proxy draws the carried icon under the pointer.
    const Rect gapTop =
        Rect::make(gapIcon.minX() + 8, gapIcon.minY() + 8, gapIcon.width() - 16, 20);
    EXPECT_LT(backdropShare(still, gapTop), 0.5);
    EXPECT_GT(backdropShare(image, gapTop), 0.9);
    EXPECT_LT(backdropShare(image, iconSquare(apps[0]).insetBy(8, 8)), 0.5);
    EXPECT_NE(vc->mainCellsForTesting().at(apps[0]).item, carried);
    const ui::Layer* proxy = vc->dragsForTesting().visualsForTesting().proxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->position(), pointer);
    const double side = vc->dragsForTesting().visualsForTesting().iconSide();
    const Rect under = Rect::make(pointer.x - side / 2, pointer.y - side / 2, side, side);
    EXPECT_GT(changedShare(image, still, under.insetBy(side / 4, side / 4)), 0.5);
}

TEST_F(DragRenderingTest, AStackWithItsCountBadge) {
    const std::vector<std::int64_t> apps = appSlots();
    ASSERT_GE(apps.size(), 3u);
    commandClick({vc->mainCellsForTesting().at(apps[0]).item,
                  vc->mainCellsForTesting().at(apps[1]).item,
                  vc->mainCellsForTesting().at(apps[2]).item});
    pickUp(iconCentre(apps[1]));
    ASSERT_EQ(vc->drag()->members.size(), 3u);
    hold(0.3); // the gathered icons have arrived
    const base::Point pointer{700, 640};
    moveTo(pointer);
    const QImage image = frame();
    save(image, "launcher-drag-stack.png");
    // The red count badge sits on the icon's upper right corner.
    const double side = vc->dragsForTesting().visualsForTesting().iconSide();
    const double badge = std::max(side * 0.22, 18.0);
    const Rect corner =
        Rect::make(pointer.x + side * 1.1 / 2 - badge, pointer.y - side * 1.1 / 2 - badge / 2,
                   badge * 1.6, badge * 1.6);
    EXPECT_GT(redPixels(image, corner), 100);
    EXPECT_EQ(redPixels(still, corner), 0);
    // The three have left the page: the others close up in their slots.
    for (const HitCell& cell : vc->mainCellsForTesting()) {
        EXPECT_FALSE(vc->drag()->carries(cell.item));
    }
}

TEST_F(DragRenderingTest, EditModeWithDeleteBadges) {
    AllowingRecycler recycler;
    vc->recycler = &recycler;
    flags({.option = true});
    settle();
    hold(0.1);
    const QImage image = frame();
    save(image, "launcher-edit-badges.png");
    int badges = 0;
    for (const HitCell& cell : vc->mainCellsForTesting()) {
        if (!cell.item.isApp()) {
            EXPECT_FALSE(cell.badge);
            continue;
        }
        ASSERT_TRUE(cell.badge);
        ++badges;
        EXPECT_GT(changedShare(image, still, cell.badge->insetBy(2, 2)), 0.3);
    }
    EXPECT_GE(badges, 20);
    flags({});
    vc->recycler = nullptr;
}

} // namespace
} // namespace velmora::presentation::testing
