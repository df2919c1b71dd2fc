// The bilinear blend of a turned picture must land where QPainter's own smooth transformed
// draw lands and look the same, with every inner loop, wherever the picture falls.
#include "platform/qt/TurnedImageBlend.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::qt {
namespace {

// A picture with a clear ring, translucent and opaque ink and hard edges inside.
QImage picture() {
    QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 4; ++j) {
            painter.fillRect(QRectF(4 + i * 13.5, 4 + j * 11, 13.5, 11),
                             QColor(i * 40, j * 60, (i + j) % 2 != 0 ? 230 : 20));
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(50, 30, 34, 34));
    painter.fillRect(QRectF(6, 54, 40, 10), QColor(0, 0, 0, 90));
    return image;
}

QImage backdrop(QImage::Format format) {
    QImage image(160, 120, format);
    image.fill(QColor(60, 90, 150));
    return image;
}

// The largest difference of one channel between two images.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

QTransform turned(double degrees, double scale, QPointF at) {
    return QTransform::fromTranslate(-45, -35) * QTransform().rotate(degrees) *
           QTransform::fromScale(scale, scale) * QTransform::fromTranslate(at.x(), at.y());
}

TEST(TurnedImageBlendTest, LandsAsQtsSmoothDrawWithEveryLoop) {
    struct Case {
        double degrees;
        double scale;
        QPointF at; // where the picture's centre lands
        QRect clip;
        QImage::Format format;
    };
    const QRect all(0, 0, 160, 120);
    const std::vector<Case> cases = {
        {1.6, 1, {80.3, 60.7}, all, QImage::Format_ARGB32_Premultiplied},
        {-1.6, 1, {80.5, 60.25}, all, QImage::Format_RGB32},
        {-1.6, 1, {10, 12}, all, QImage::Format_ARGB32_Premultiplied},  // past the top left
        {1.6, 1, {150, 112}, all, QImage::Format_ARGB32_Premultiplied}, // past the bottom right
        {1.6, 1, {80, 60}, QRect(50, 40, 40, 30), QImage::Format_ARGB32_Premultiplied},
        {12, 1.3, {80, 60}, all, QImage::Format_ARGB32_Premultiplied},
        {-30, 0.6, {80, 60}, all, QImage::Format_ARGB32_Premultiplied},
        {90, 1, {80, 60}, all, QImage::Format_ARGB32_Premultiplied},
        {180, 1, {80, 60}, all, QImage::Format_ARGB32_Premultiplied},
    };
    const QImage source = picture();
    for (const Case& c : cases) {
        const QTransform toTarget = turned(c.degrees, c.scale, c.at);
        QImage expected = backdrop(c.format);
        {
            QPainter painter(&expected);
            painter.setClipRect(c.clip);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(toTarget);
            painter.drawImage(QPointF(0, 0), source);
        }
        for (const TurnedLoop loop :
             {TurnedLoop::fastest, TurnedLoop::sse2, TurnedLoop::portable}) {
            const std::string what = std::to_string(c.degrees) + "° × " + std::to_string(c.scale) +
                                     " at " + std::to_string(c.at.x()) + ", loop " +
                                     std::to_string(static_cast<int>(loop));
            QImage blended = backdrop(c.format);
            ASSERT_TRUE(blendTurnedImage(blended, c.clip, source, {source.rect()}, toTarget, loop))
                << what;
            // Qt weighs its samples in 16 steps, the blend in 64 or 256: hard edges differ by a
            // few levels.
            EXPECT_LE(largestDifference(blended, expected), 24) << what;
        }
    }
}

TEST(TurnedImageBlendTest, BandsThatShareAClearRowDrawEachPixelOnce) {
    QImage source(60, 41, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    {
        QPainter painter(&source);
        painter.fillRect(QRect(2, 2, 56, 18), QColor(0, 0, 0, 128));
        painter.fillRect(QRect(10, 21, 30, 18), QColor(0, 0, 0, 128));
    }
    // Row 20 is clear and belongs to both bands.
    const std::vector<QRect> bands = {QRect(1, 1, 58, 20), QRect(9, 20, 32, 20)};
    const QTransform toTarget = turned(1.6, 1, {80.4, 60.6});
    QImage whole = backdrop(QImage::Format_ARGB32_Premultiplied);
    QImage banded = whole;
    ASSERT_TRUE(blendTurnedImage(whole, whole.rect(), source, {source.rect()}, toTarget));
    ASSERT_TRUE(blendTurnedImage(banded, banded.rect(), source, bands, toTarget));
    // The same pixels, but for the last bit of a weight: the bands step their positions from
    // their own first pixels.
    EXPECT_LE(largestDifference(banded, whole), 2);
}

TEST(TurnedImageBlendTest, RefusesWhatItCannotStep) {
    const QImage source = picture();
    QImage target = backdrop(QImage::Format_ARGB32_Premultiplied);
    const QImage before = target;
    QTransform perspective;
    perspective.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    EXPECT_FALSE(blendTurnedImage(target, target.rect(), source, {source.rect()}, perspective));
    EXPECT_FALSE(blendTurnedImage(target, target.rect(), source, {source.rect()},
                                  QTransform::fromScale(0, 1)));
    EXPECT_FALSE(blendTurnedImage(target, target.rect(), source, {source.rect()},
                                  QTransform::fromScale(0.001, 0.001)));
    EXPECT_FALSE(blendTurnedImage(target, target.rect(), source, {source.rect()},
                                  QTransform::fromTranslate(1e9, 0)));
    EXPECT_EQ(target, before);
}

} // namespace
} // namespace velmora::qt
