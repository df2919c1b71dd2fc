/*
 * Tests the blurred desktop backdrop in three stages. First a job is derived from a screen, the
 * attached displays, a picture provider and the visual profile; then the job is rendered from real
 * image files through the Qt decoder and filter; finally a request runs as a task across two
 * hand-driven executors. Jobs are checked by their numbers, renderings by sampled pixels, and the
 * task by its result. An input that cannot be used gives no job or no image.
 */
#include "presentation/views/DesktopBackground.h"

#include "IconTestImages.h"
#include "base/FifoWatchdog.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtImageFilter.h"
#include "platform/ui/DesktopPictureProviding.h"
#include "platform/ui/Image.h"
#include "platform/ui/NullDesktopPictureProvider.h"
#include "presentation/scene/VisualProfile.h"

#include <QImage>
#include <QPainter>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::presentation {
namespace {

namespace fs = std::filesystem;
using testing::colorAt;

// Answers one picture for every screen, and remembers which screen it was asked about.
class FixedPicture final : public ui::DesktopPictureProviding {
public:
    explicit FixedPicture(fs::path picture) : picture_(std::move(picture)) {}
    std::optional<fs::path> desktopPicture(const ui::Screen& screen) const override {
        askedFor = screen.id;
        return picture_;
    }
    // Mutable because desktopPicture is const in the interface, yet the test needs to see which
    // screen was asked about.
    mutable std::string askedFor;

private:
    fs::path picture_;
};

// The visible frame equals the full frame, and the scale turns points into pixels.
ui::Screen screenOf(std::string id, double width, double height, double scale) {
    ui::Screen screen;
    screen.id = std::move(id);
    screen.frame = base::Rect::make(0, 0, width, height);
    screen.visibleFrame = screen.frame;
    screen.backingScaleFactor = scale;
    return screen;
}

TEST(DesktopBackgroundJob, FindsTheDisplayAndSizesTheWorkInPixels) {
    const FixedPicture picture("/pictures/dunes.jpg");
    const VisualProfile& profile = VisualProfile::defaultProfile();
    const std::vector<ui::Screen> screens = {screenOf("1", 1440, 900, 2),
                                             screenOf("2", 1920, 1080, 1)};

    // The argument claims scale 1 while the attached display with the same identifier has scale 2,
    // so 1440 x 900 points must become 2880 x 1800 pixels.
    const auto job = DesktopBackground::job(screenOf("1", 1440, 900, 1), screens, picture, profile);
    ASSERT_TRUE(job);
    EXPECT_EQ(picture.askedFor, "1");
    EXPECT_EQ(job->picture, "/pictures/dunes.jpg");
    EXPECT_EQ(job->pixelWidth, 2880); // the attached display's scale, not the argument's
    EXPECT_EQ(job->pixelHeight, 1800);
    EXPECT_DOUBLE_EQ(job->blurRadius, 220);
    EXPECT_DOUBLE_EQ(job->brightness, -0.12);
    EXPECT_DOUBLE_EQ(job->saturation, 0.85);

    // No display with identifier "7" is attached, so there is no job. The next check has a known
    // display but a provider without a picture, with the same outcome.
    EXPECT_FALSE(DesktopBackground::job(screenOf("7", 1440, 900, 1), screens, picture, profile));
    EXPECT_FALSE(DesktopBackground::job(screenOf("1", 1440, 900, 1), screens,
                                        ui::NullDesktopPictureProvider(), profile));
}

TEST(DesktopBackgroundJob, RoundsSizesAndRefusesUnusableOnes) {
    const FixedPicture picture("/pictures/dunes.jpg");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double width, height, scale;
        std::optional<std::pair<int, int>> expected;
    };
    // Scaling comes before rounding: 100.25 * 2 = 200.5 becomes 201, whereas rounding first would
    // give 200. The largest side accepted here is 16384 pixels; 8192.5 * 2 = 16385 is refused.
    const Case cases[] = {
        {100.5, 80.25, 1, std::pair{101, 80}}, // halves away from zero
        {100.25, 80.5, 2, std::pair{201, 161}},
        {0.4, 100, 1, std::nullopt},         // rounds to no pixel
        {-300, 100, 1, std::pair{300, 100}}, // a rectangle's extents are absolute
        {nan, 100, 1, std::nullopt},
        {inf, 100, 1, std::nullopt},
        {100, 100, nan, std::nullopt},
        {1e12, 100, 2, std::nullopt}, // beyond any bitmap
        {8192, 100, 2, std::pair{16384, 200}},
        {8192.5, 100, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " @" << c.scale);
        const ui::Screen screen = screenOf("1", c.width, c.height, c.scale);
        const auto job =
            DesktopBackground::job(screen, {screen}, picture, VisualProfile::defaultProfile());
        // Must be an assertion that stops the test, because the comparison below reads the
        // expected value whenever a job exists.
        ASSERT_EQ(job.has_value(), c.expected.has_value());
        if (job) {
            EXPECT_EQ(std::pair(job->pixelWidth, job->pixelHeight), *c.expected);
        }
    }
}

// Writes small pictures into a temporary directory and renders them with the real decoder and
// filter. Jobs are written as plain lists in the order picture, pixel width, pixel height, blur
// radius, brightness, saturation.
class DesktopBackgroundRenderTest : public ::testing::Test {
protected:
    // A picture of `width` × `height` pixels, painted by `paint`.
    template <typename Paint> fs::path picture(int width, int height, Paint paint) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            // The inner block ends the painter before the image is saved; QPainter must not still
            // be active on an image that is being used elsewhere.
            QPainter painter(&image);
            paint(painter);
        }
        // The counter gives each picture of a test its own file. PNG is lossless, so the exact
        // colour comparisons are not disturbed by compression.
        const fs::path path = folder.path() / ("picture" + std::to_string(++count) + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
    DesktopBackground::ImagePtr render(const DesktopBackground::Job& job) {
        return DesktopBackground::render(job, decoder, filter);
    }

    base::TemporaryDirectory folder;
    qt::QtImageDecoder decoder;
    qt::QtImageFilter filter;
    int count = 0;
};

TEST_F(DesktopBackgroundRenderTest, FillsTheScreenWithTheCentreOfAnotherAspect) {
    // Three vertical bands; a square screen sees only the middle one, edge to edge.
    const fs::path wide = picture(300, 100, [](QPainter& p) {
        p.fillRect(0, 0, 100, 100, Qt::red);
        p.fillRect(100, 0, 100, 100, Qt::green);
        p.fillRect(200, 0, 100, 100, Qt::blue);
    });
    // Radius 0, brightness 0 and saturation 1 leave colours unchanged, which isolates the
    // cropping. To cover 50 x 50, the picture shrinks to 150 x 50, and its middle 50 columns are
    // exactly the green band.
    const auto image = render({wide, 50, 50, 0, 0, 1});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 50);
    ASSERT_EQ(image->height(), 50);
    for (const auto& [x, y] : {std::pair{0, 0}, {49, 0}, {0, 49}, {49, 49}, {25, 25}}) {
        EXPECT_EQ(colorAt(*image, x, y), QColor(Qt::green)) << x << "," << y;
    }
    // A tall picture on a wide screen is enlarged until it covers the width.
    const fs::path tall =
        picture(20, 60, [](QPainter& p) { p.fillRect(0, 20, 20, 20, Qt::white); });
    // Covering a width of 200 enlarges the picture tenfold to 200 x 600. The visible 100 rows are
    // 250 to 350, well inside the white band from 200 to 400.
    const auto covered = render({tall, 200, 100, 0, 0, 1});
    ASSERT_TRUE(covered);
    EXPECT_EQ(colorAt(*covered, 0, 0), QColor(Qt::white));
    EXPECT_EQ(colorAt(*covered, 199, 99), QColor(Qt::white));
}

TEST_F(DesktopBackgroundRenderTest, TheBlurKeepsBrightBordersBright) {
    // White on the left, black on the right: blurred, the left border stays white, the right
    // border black, and the middle mixes.
    const fs::path halves =
        picture(200, 100, [](QPainter& p) { p.fillRect(0, 0, 100, 100, Qt::white); });
    const auto image = render({halves, 200, 100, 20, 0, 1});
    ASSERT_TRUE(image);
    // A blur that mixed in transparent or black surroundings would darken the left border or lower
    // its alpha; the top and bottom rows are sampled because corners would suffer most.
    for (const int y : {0, 50, 99}) {
        EXPECT_EQ(colorAt(*image, 0, y), QColor(Qt::white)) << y; // not darkened at the edge
        EXPECT_EQ(image->alphaAt(0, y), 255);
        EXPECT_EQ(colorAt(*image, 199, y), QColor(Qt::black)) << y;
    }
    // A Gaussian of standard deviation 20 across the step: 50 % at it, 84 % one deviation
    // into the white, 98 % two deviations in.
    EXPECT_NEAR(colorAt(*image, 100, 50).red(), 128, 8);
    EXPECT_NEAR(colorAt(*image, 80, 50).red(), 0.84 * 255, 12);
    EXPECT_NEAR(colorAt(*image, 60, 50).red(), 0.98 * 255, 6);
    EXPECT_NEAR(colorAt(*image, 120, 50).red(), 0.16 * 255, 12);
}

TEST_F(DesktopBackgroundRenderTest, AdjustsBrightnessAndSaturation) {
    const fs::path flat =
        picture(40, 40, [](QPainter& p) { p.fillRect(0, 0, 40, 40, QColor(200, 100, 50)); });
    // The picture has a single colour, so the blur of radius 6 cannot alter it and only the colour
    // adjustment shows. Red, for example, becomes 117.6 + 0.85 * 82.4 - 30.6, about 157.
    const auto image = render({flat, 40, 40, 6, -0.12, 0.85});
    ASSERT_TRUE(image);
    // Luminance 0.2125·200 + 0.7154·100 + 0.0721·50 = 117.6; each channel moves 15 % toward it
    // and then down by 0.12 · 255 = 30.6.
    const QColor pixel = colorAt(*image, 0, 0);
    EXPECT_NEAR(pixel.red(), 117.6 + 0.85 * (200 - 117.6) - 30.6, 1.5);
    EXPECT_NEAR(pixel.green(), 117.6 + 0.85 * (100 - 117.6) - 30.6, 1.5);
    EXPECT_NEAR(pixel.blue(), 117.6 + 0.85 * (50 - 117.6) - 30.6, 1.5);
}

TEST_F(DesktopBackgroundRenderTest, AnUnreadablePictureGivesNoBackdrop) {
    EXPECT_FALSE(render({folder.path() / "missing.png", 40, 40, 6, 0, 1}));
    const fs::path flat = picture(4, 4, [](QPainter&) {});
    // The picture itself is readable here; the brightness that is not a number is what prevents an
    // image.
    EXPECT_FALSE(render({flat, 40, 40, 6, std::numeric_limits<double>::quiet_NaN(), 1}));
}

TEST_F(DesktopBackgroundRenderTest, APictureThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const fs::path pipe = folder.path() / "picture.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    DesktopBackground::ImagePtr image;
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. The
    // call must return on its own, and without an image.
    EXPECT_TRUE(base::testing::returnsWithoutWaitingOn(pipe, [&] {
        image = render({pipe, 40, 40, 6, 0, 1});
    }));
    EXPECT_FALSE(image);

    EXPECT_FALSE(render({folder.path(), 40, 40, 6, 0, 1}));
    // This device never reports an end, so reading it to the end would not finish.
    EXPECT_FALSE(render({"/dev/zero", 40, 40, 6, 0, 1}));
}

TEST_F(DesktopBackgroundRenderTest, ATinyPictureAndAHugeRadiusStayBounded) {
    const fs::path tiny = picture(1, 3, [](QPainter& p) { p.fillRect(0, 1, 1, 1, Qt::white); });
    // Covering 800 pixels from a picture one pixel wide means an enlargement of 800 times, and the
    // radius is far larger than the image. The result must still have the requested size and be
    // opaque.
    const auto image = render({tiny, 800, 20, 1e12, 0, 1});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 800);
    EXPECT_EQ(image->height(), 20);
    EXPECT_EQ(image->alphaAt(0, 0), 255);
}

TEST_F(DesktopBackgroundRenderTest, ASupersededRequestIsDropped) {
    const fs::path path = picture(64, 40, [](QPainter& p) { p.fillRect(0, 0, 64, 40, Qt::gray); });
    const FixedPicture workspace(path);
    base::ManualExecutor main;
    // Rendering gets its own executor so that the test can hold it back while a second request
    // arrives.
    base::ManualExecutor renderer;
    DesktopBackground background({&decoder, &filter, &renderer});
    const std::vector<ui::Screen> screens = {screenOf("1", 64, 40, 1), screenOf("2", 32, 20, 1)};
    const VisualProfile& profile = VisualProfile::defaultProfile();

    auto older =
        base::startTask(main, background.blurredImage(screens[0], screens, workspace, profile));
    main.runUntilIdle(); // its rendering is queued
    auto newer =
        base::startTask(main, background.blurredImage(screens[1], screens, workspace, profile));
    // Each executor can hand work to the other, so both run until a round in which neither did
    // anything. The sum makes sure both are run in each round.
    while (main.runUntilIdle() + renderer.runUntilIdle() > 0) {
    }
    ASSERT_TRUE(older.isDone());
    ASSERT_TRUE(newer.isDone());
    EXPECT_TRUE(older.result().superseded);
    EXPECT_FALSE(older.result().image);
    EXPECT_FALSE(newer.result().superseded);
    ASSERT_TRUE(newer.result().image);
    // A width of 32 belongs to the second screen, which shows that the newer request's own job was
    // rendered.
    EXPECT_EQ(newer.result().image->width(), 32);

    auto missing = base::startTask(
        main, background.blurredImage(screenOf("9", 10, 10, 1), screens, workspace, profile));
    // The renderer is not run, so the request must finish without it: an unattached screen has no
    // job. Its result is the default one, which sets it apart from a superseded request.
    main.runUntilIdle();
    ASSERT_TRUE(missing.isDone());
    EXPECT_EQ(missing.result(), DesktopBackground::Result{});
}

} // namespace
} // namespace velmora::presentation
