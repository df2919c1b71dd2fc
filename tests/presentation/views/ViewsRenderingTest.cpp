// Offscreen renders of the launcher's views over the demo home's applications, written as PNG
// files to the renders folder of the build and checked by what each must contain.
#include "base/Clock.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtImageRenderer.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/views/EmptyStateView.h"
#include "presentation/views/FolderPanelView.h"
#include "presentation/views/IconCache.h"
#include "presentation/views/LauncherItemView.h"
#include "presentation/views/PageDotView.h"
#include "presentation/views/PassThroughView.h"
#include "presentation/views/SceneRasterCache.h"
#include "presentation/views/SearchFieldChromeView.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::presentation {
namespace {

using base::Rect;

constexpr double kScale = 2;
constexpr base::Size kScreen{1512, 982};

// The demo home's applications in name order, each with its icon from the icon cache.
struct DemoApp {
    core::AppRecord record;
    std::shared_ptr<const ui::Image> icon;
};

std::vector<DemoApp> demoApps() {
    base::ManualExecutor executor;
    base::LiveFileSystem files;
    const base::LiveWallClock clock;
    catalog::AppDistributionService distribution(executor, files);
    catalog::CatalogService service(executor,
                                    {std::filesystem::path(VELMORA_DEMO_HOME) / "Applications"},
                                    distribution, files, clock, {"en"});
    const core::CatalogSnapshot snapshot = base::runToCompletion(executor, service.refresh());
    const qt::QtImageDecoder decoder;
    const qt::QtImageRenderer renderer;
    const qt::QtWorkspaceIcons workspace;
    IconCache icons(IconCache::Services{&decoder, &renderer, &workspace, &executor,
                                        [] { return std::optional(kScale); }});
    std::vector<DemoApp> apps;
    for (const auto& record : snapshot.apps) {
        apps.push_back(DemoApp{record, icons.icon(record, ui::ColorSpace::sRGB)});
    }
    std::sort(apps.begin(), apps.end(), [](const DemoApp& a, const DemoApp& b) {
        return a.record.displayName < b.record.displayName;
    });
    return apps;
}

// A pale-to-deep blue backdrop standing in for the blurred desktop picture.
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

// How far two colours are apart, summed over the channels.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The image's pixels of a rectangle of points.
QRect pixelsOf(Rect r) {
    return QRect(static_cast<int>(std::floor(r.minX() * kScale)),
                 static_cast<int>(std::floor(r.minY() * kScale)),
                 static_cast<int>(std::ceil(r.width() * kScale)),
                 static_cast<int>(std::ceil(r.height() * kScale)));
}

// The share of a rectangle's pixels that differ clearly between two renders.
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

// The number of pixels of a rectangle of points that one render shows darker than another.
int darkenedPixels(const QImage& image, const QImage& reference, Rect points) {
    const QRect area = pixelsOf(points).intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count +=
                image.pixelColor(x, y).lightness() + 12 < reference.pixelColor(x, y).lightness();
        }
    }
    return count;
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

QColor at(const QImage& image, double x, double y) {
    return qt::testing::pixelAt(image, x, y, kScale);
}

void save(const QImage& image, const std::string& name) {
    QDir().mkpath(VELMORA_RENDERS_DIR);
    ASSERT_TRUE(image.save(QString::fromStdString(std::string(VELMORA_RENDERS_DIR) + "/" + name)));
}

// A launcher surface as the view controller builds it: the backdrop, the page strip with the
// item views of the first page, the search capsule and the page dots.
class ViewsRenderingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { apps = new std::vector<DemoApp>(demoApps()); }
    static void TearDownTestSuite() {
        delete apps;
        apps = nullptr;
    }

    ViewsRenderingTest() {
        window.setBackgroundColor(ui::Color::white(0));
        window.setContentView(root);
        background->setFrame(root->bounds());
        background->setContents(backdrop());
        background->setContentsGravity(ui::ContentsGravity::resizeAspectFill);
        root->layer().insertSublayer(background, 0);
        root->addSubview(strip);
    }

    // Fills the page strip with the first page of applications and adds the chrome.
    void buildPage() {
        const auto pages = static_cast<std::int64_t>((apps->size() + 34) / 35);
        layout = GridLayoutEngine().layout(kScreen, pages);
        for (std::size_t slot = 0; slot < 35 && slot < apps->size(); ++slot) {
            const DemoApp& app = (*apps)[slot];
            auto view =
                std::make_shared<LauncherItemView>(core::LayoutItem::app(app.record.id), server);
            view->configure(app.record.displayName, app.icon, layout, &cache, ui::ColorSpace::sRGB);
            view->setFrame(layout.cellFrame(static_cast<std::int64_t>(slot)));
            strip->addSubview(view);
            items.push_back(view);
        }
        cache.finishRender(false);
        chrome->setFrame(layout.searchFieldFrame);
        const double h = std::min(chrome->frame().height(), 22.0);
        search->setFrame(
            Rect::make(10, (chrome->frame().height() - h) / 2, chrome->frame().width() - 20, h));
        search->setPlaceholder("Search");
        search->setFont(ui::Font::system(14));
        chrome->addSubview(search);
        root->addSubview(chrome);
        for (std::size_t i = 0; i < layout.pageDotFrames.size(); ++i) {
            auto dot = std::make_shared<PageDotView>(static_cast<std::int64_t>(i),
                                                     layout.pageDotFrames[i]);
            dot->setCurrent(i == 0);
            root->addSubview(dot);
            dots.push_back(dot);
        }
    }

    QImage render() { return qt::QtWindowServer::renderToImage(window, kScale); }
    // The backdrop alone, for telling what the views drew.
    QImage renderBackdrop() {
        for (const auto& view : root->subviews()) {
            view->setHidden(true);
        }
        QImage image = render();
        for (const auto& view : root->subviews()) {
            view->setHidden(false);
        }
        return image;
    }
    // An item view's rectangle in the surface's coordinates.
    static Rect onSurface(const LauncherItemView& view, Rect rect) {
        return rect.offsetBy(view.frame().minX(), view.frame().minY());
    }

    static std::vector<DemoApp>* apps;
    qt::testing::FixedClock clock;
    qt::QtWindowServer server{clock};
    ui::Window window{server, Rect::make(0, 0, kScreen.width, kScreen.height), 0};
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(Rect{{}, kScreen}, true);
    std::shared_ptr<ui::Layer> background = ui::Layer::make();
    std::shared_ptr<PassThroughView> strip = std::make_shared<PassThroughView>(Rect{{}, kScreen});
    std::shared_ptr<SearchFieldChromeView> chrome =
        std::make_shared<SearchFieldChromeView>(VisualProfile::defaultProfile());
    std::shared_ptr<ui::TextField> search = std::make_shared<ui::TextField>();
    SceneRasterCache cache{server.imageRenderer()};
    GridLayoutEngine::Layout layout;
    std::vector<std::shared_ptr<LauncherItemView>> items;
    std::vector<std::shared_ptr<PageDotView>> dots;
};

std::vector<DemoApp>* ViewsRenderingTest::apps = nullptr;

TEST_F(ViewsRenderingTest, APageOfTheDemoHomeShowsEachIconAndNameInItsRectangles) {
    ASSERT_GE(apps->size(), 36u) << "the demo home fills more than one page";
    buildPage();
    const QImage plain = renderBackdrop();
    const QImage page = render();
    save(page, "demo-home-page.png");
    ASSERT_EQ(page.width(), 3024);

    for (const auto& view : items) {
        SCOPED_TRACE(view->accessibilityLabel());
        const Rect icon = onSurface(*view, view->iconRect());
        EXPECT_GT(changedShare(page, plain, icon.insetBy(8, 8)), 0.5);
        // The very icon: its centre pixel where the icon's centre is drawn.
        const auto& app = *std::find_if(apps->begin(), apps->end(), [&](const DemoApp& a) {
            return "palisor.item." + a.record.id == view->accessibilityIdentifier();
        });
        ASSERT_TRUE(app.icon);
        const std::uint32_t centre = app.icon->pixel(app.icon->width() / 2, app.icon->height() / 2);
        if ((centre >> 24) == 0xFF) {
            const QColor expected((centre >> 16) & 0xFF, (centre >> 8) & 0xFF, centre & 0xFF);
            EXPECT_LT(distance(at(page, icon.midX(), icon.midY()), expected), 24);
        }
        // The name's white text lies inside its text rectangle and nowhere else on its line.
        const Rect text = onSurface(*view, view->nameTextRect());
        EXPECT_GT(whitePixels(page, text), 40);
        const Rect cell = view->frame();
        EXPECT_EQ(whitePixels(page, Rect::make(cell.minX(), text.minY(),
                                               std::max(0.0, text.minX() - 2 - cell.minX()),
                                               text.height())),
                  0);
        EXPECT_EQ(whitePixels(page, Rect::make(text.maxX() + 2, text.minY(),
                                               std::max(0.0, cell.maxX() - text.maxX() - 2),
                                               text.height())),
                  0);
        // The baked shadow darkens the backdrop around the letters.
        EXPECT_GT(darkenedPixels(page, plain, text.insetBy(-3, -3)), 20);
    }

    // The first page's dot is bright, the others dim; the search capsule lightens the backdrop.
    ASSERT_GE(dots.size(), 2u);
    const Rect first = layout.pageDotFrames[0];
    const Rect second = layout.pageDotFrames[1];
    EXPECT_GT(at(page, first.midX(), first.midY()).lightness(), 240);
    const int dim = at(page, second.midX(), second.midY()).lightness();
    EXPECT_GT(dim, at(plain, second.midX(), second.midY()).lightness() + 30);
    EXPECT_LT(dim, 200);
    // The capsule: a light rim, a faint grey fill, and the dim placeholder.
    const Rect capsule = layout.searchFieldFrame;
    EXPECT_GT(at(page, capsule.minX() + 0.25, capsule.midY()).lightness(),
              at(plain, capsule.minX() + 0.25, capsule.midY()).lightness() + 20);
    const int fill = distance(at(page, capsule.maxX() - 30, capsule.midY()),
                              at(plain, capsule.maxX() - 30, capsule.midY()));
    EXPECT_GT(fill, 4);
    EXPECT_LT(fill, 60);
    EXPECT_GT(changedShare(page, plain, capsule.insetBy(20, 8)), 0.01); // "Search"
}

TEST_F(ViewsRenderingTest, EditModeShowsADeleteBadgeInTheTopLeftCornerOfEachIcon) {
    buildPage();
    render(); // the compositor scales the icons once it has seen their size twice
    const QImage before = render();
    for (std::size_t i = 0; i < items.size(); i += 2) {
        items[i]->setShowsDeleteBadge(true);
    }
    const QImage badges = render();
    save(badges, "edit-mode-badges.png");

    for (std::size_t i = 0; i < items.size(); ++i) {
        const LauncherItemView& view = *items[i];
        SCOPED_TRACE(view.accessibilityLabel());
        const Rect badge = onSurface(view, view.badgeRect());
        const Rect icon = onSurface(view, view.iconRect());
        EXPECT_LT(badge.midX(), icon.minX() + 0.2 * icon.width());
        EXPECT_LT(badge.midY(), icon.minY() + 0.2 * icon.height());
        // Inside the circle, off the cross: the badge's light grey; at the centre, the cross.
        const QColor fill = at(badges, badge.midX(), badge.midY() + 0.35 * badge.height());
        const QColor cross = at(badges, badge.midX(), badge.midY());
        if (i % 2 == 0) {
            EXPECT_LT(distance(fill, QColor(219, 219, 219)), 36);
            EXPECT_LT(cross.lightness(), 110);
        } else {
            EXPECT_EQ(changedShare(badges, before, badge), 0);
        }
        // Nothing changes outside the badge.
        const Rect below =
            Rect::make(icon.minX(), badge.maxY() + 2, icon.width(), icon.maxY() - badge.maxY() - 2);
        EXPECT_EQ(changedShare(badges, before, below), 0);
    }
}

TEST_F(ViewsRenderingTest, AnOpenFolderShowsItsPlateRimNameItemsAndDots) {
    buildPage();
    strip->setAlphaValue(0); // the main chrome fades while a folder is open
    chrome->setAlphaValue(0);
    for (const auto& dot : dots) {
        dot->setAlphaValue(0);
    }
    const QImage plain = renderBackdrop();

    const auto geometry = GridLayoutEngine().folderGeometry(kScreen, 2);
    auto panel = std::make_shared<FolderPanelView>(root->bounds());
    root->addSubview(panel);
    panel->apply(geometry, VisualProfile::defaultProfile());
    panel->nameField().setText("Games");
    panel->rebuildDots(2, 0, 7, 10, geometry.pageDotY, [](std::int64_t) {});
    std::vector<std::shared_ptr<LauncherItemView>> folderItems;
    for (std::int64_t slot = 0; slot < 10; ++slot) {
        const DemoApp& app = (*apps)[static_cast<std::size_t>(35 + slot) % apps->size()];
        auto view =
            std::make_shared<LauncherItemView>(core::LayoutItem::app(app.record.id), server);
        view->configure(app.record.displayName, app.icon, geometry.grid, &cache,
                        ui::ColorSpace::sRGB);
        view->setFrame(geometry.grid.cellFrame(slot));
        panel->gridHost().addSubview(view);
        folderItems.push_back(view);
    }
    // An item half outside the plate: only its part inside shows.
    auto straddling =
        std::make_shared<LauncherItemView>(core::LayoutItem::app((*apps)[0].record.id), server);
    straddling->configure("Straddling", (*apps)[0].icon, geometry.grid, &cache,
                          ui::ColorSpace::sRGB);
    const Rect plate = geometry.plateFrame;
    straddling->setFrame(geometry.grid.cellFrame(21).offsetBy(plate.minX() - 200, 0));
    panel->gridHost().addSubview(straddling);
    const QImage folder = render();
    save(folder, "folder-panel.png");

    // The plate darkens the backdrop; outside it nothing changes but what hangs outside.
    const double x = plate.midX();
    const double y = plate.maxY() - 40;
    const QColor inside = at(folder, x, y);
    const QColor backdropThere = at(plain, x, y);
    EXPECT_LT(inside.lightness(), backdropThere.lightness());
    EXPECT_GT(inside.lightness(), backdropThere.lightness() * 0.8);
    EXPECT_EQ(changedShare(folder, plain, Rect::make(0, 400, plate.minX() - 2, 300)), 0);
    // The rim: brightest along the top edge, faint along the sides.
    const int top = at(folder, x, plate.minY() + 0.25).lightness();
    const int side = at(folder, plate.minX() + 0.25, plate.midY()).lightness();
    EXPECT_GT(top, at(plain, x, plate.minY() + 0.25).lightness() + 40);
    EXPECT_LT(side - at(plain, plate.minX() + 0.25, plate.midY()).lightness(), 20);

    EXPECT_GT(whitePixels(folder, geometry.titleFrame), 100); // "Games"
    for (const auto& view : folderItems) {
        SCOPED_TRACE(view->accessibilityLabel());
        EXPECT_GT(changedShare(folder, plain, onSurface(*view, view->iconRect()).insetBy(8, 8)),
                  0.5);
        EXPECT_GT(whitePixels(folder, onSurface(*view, view->nameTextRect())), 40);
    }
    const Rect straddled = onSurface(*straddling, straddling->iconRect());
    ASSERT_LT(straddled.minX(), plate.minX() - 20);
    ASSERT_GT(straddled.maxX(), plate.minX() + 20);
    EXPECT_EQ(changedShare(folder, plain,
                           Rect::make(straddled.minX(), straddled.minY(),
                                      plate.minX() - 1 - straddled.minX(), straddled.height())),
              0);
    EXPECT_GT(
        changedShare(folder, plain,
                     Rect::make(plate.minX() + 4, straddled.minY() + 8,
                                straddled.maxX() - plate.minX() - 12, straddled.height() - 16)),
        0.5);
    // Two folder pages: two dots under the plate, the first bright.
    ASSERT_EQ(panel->dotViews().size(), 2u);
    const Rect dot = panel->dotViews()[0]->frame().insetBy(5, 5);
    EXPECT_GT(at(folder, dot.midX(), dot.midY()).lightness(), 240);
}

TEST_F(ViewsRenderingTest, TheEmptyStateShowsItsGlyphInItsBoxAboveTheMessage) {
    auto empty = std::make_shared<EmptyStateView>(VisualProfile::defaultProfile(), server);
    root->addSubview(empty);
    empty->show("No Results", true, root->bounds());
    const QImage image = render();
    save(image, "empty-state.png");
    empty->setHidden(true);
    const QImage plain = render();
    empty->setHidden(false);

    const Rect box = Rect::make(756 - 49, 0.513 * 982 - 49, 98, 98);
    // The outline: its left edge lightens the backdrop; the box's inside only where the glyph is.
    EXPECT_GT(at(image, box.minX() + 1.5, box.midY()).lightness(),
              at(plain, box.minX() + 1.5, box.midY()).lightness() + 20);
    const Rect glyph = empty->glyph().frame();
    EXPECT_TRUE(box.contains(glyph));
    EXPECT_GT(changedShare(image, plain, glyph), 0.1);
    const Rect between =
        Rect::make(box.minX() + 6, box.midY() - 20, glyph.minX() - box.minX() - 8, 40);
    EXPECT_EQ(changedShare(image, plain, between), 0);
    // The message is centred below the box.
    const Rect label = empty->label().frame();
    EXPECT_GT(label.minY(), box.maxY());
    EXPECT_GT(changedShare(image, plain, Rect::make(700, label.minY(), 112, label.height())), 0.05);
    EXPECT_EQ(changedShare(image, plain, Rect::make(0, label.minY(), 600, label.height())), 0);
}

} // namespace
} // namespace velmora::presentation
