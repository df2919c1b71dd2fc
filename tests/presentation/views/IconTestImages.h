#pragma once

#include "base/ManualExecutor.h"
#include "base/Task.h"
#include "platform/ui/Image.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

// Image files and pixel reading for the icon and backdrop tests.
namespace velmora::presentation::testing {

// Writes a `width` × `height` image of `color` to `path` in the format its extension names.
inline void writeSolidImage(const std::filesystem::path& path, QColor color, int width,
                            int height) {
    std::filesystem::create_directories(path.parent_path());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()))) << path;
}

// The unpremultiplied colour of a pixel.
inline QColor colorAt(const ui::Image& image, int x, int y) {
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

// Runs `main` until the task behind `handle` ends, while other threads (a serial executor) do
// their part; fails after a long while rather than hanging.
template <typename T> void drive(base::ManualExecutor& main, const base::TaskHandle<T>& handle) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!handle.isDone()) {
        main.runUntilIdle();
        if (handle.isDone()) {
            break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the task never ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace velmora::presentation::testing
