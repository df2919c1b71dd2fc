/*
 * Runs the backdrop operation end to end on a real picture file with the Qt decoder, filter and
 * renderer, then checks the size and colour space of the image. The executor is manual, so the
 * asynchronous work advances while runToCompletion drives it. A second request repeats the
 * display's id with a different frame and must end in a null image.
 */
#include "presentation/window/DesktopBackdrop.h"

#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtImageFilter.h"
#include "platform/qt/QtImageRenderer.h"
#include "platform/ui/DesktopPictureProviding.h"
#include "platform/ui/Image.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/DesktopBackground.h"
#include "presentation/window/WindowTesting.h"

#include <QImage>

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

// Answers with one fixed path whichever screen is asked about, so the result cannot vary with the
// display passed in.
class OnePicture final : public ui::DesktopPictureProviding {
public:
    explicit OnePicture(std::filesystem::path picture) : picture_(std::move(picture)) {}
    std::optional<std::filesystem::path> desktopPicture(const ui::Screen&) const override {
        return picture_;
    }

private:
    std::filesystem::path picture_;
};

TEST(DesktopBackdropTest, BlursTheScreensPictureAtItsScaleInTheWindowsColourSpace) {
    base::TemporaryDirectory folder;
    // QImage::save picks the file format from the suffix, so the name has to end in one Qt can
    // write.
    const auto file = folder.path() / "desktop.png";
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));

    base::ManualExecutor executor;
    const qt::QtImageDecoder decoder;
    const qt::QtImageFilter filter;
    const qt::QtImageRenderer renderer;
    DesktopBackground background({&decoder, &filter, &executor});
    testing::FakeScreenProvider screens;
    ui::Screen display = testing::display("DP-1", base::Rect::make(0, 0, 40, 30));
    display.backingScaleFactor = 2;
    screens.displays = {display};
    const OnePicture workspace(file);
    const BackgroundImage make =
        DesktopBackdrop{&background, &screens, &workspace, &VisualProfile::defaultProfile(),
                        &renderer,   &executor}
            .operation();

    const auto image = base::runToCompletion(
        executor, make(ScreenInfo{"DP-1", display.frame}, ui::ColorSpace::displayP3));
    ASSERT_TRUE(image);
    // The display's 40 by 30 points at a backing scale of 2 make 80 by 60 pixels; the file's own
    // 64 by 48 would fail here.
    EXPECT_EQ(image->width(), 80); // the provider's display gives the scale
    EXPECT_EQ(image->height(), 60);
    EXPECT_EQ(image->colorSpace(), ui::ColorSpace::displayP3);

    // A screen the provider no longer has gets no backdrop.
    EXPECT_EQ(
        base::runToCompletion(executor, make(ScreenInfo{"DP-1", base::Rect::make(0, 0, 50, 30)},
                                             ui::ColorSpace::sRGB)),
        nullptr);
}

} // namespace
} // namespace velmora::presentation
