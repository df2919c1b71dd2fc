#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ImageRendering.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/WindowServer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace velmora::ui::testing {

// Measures text on a grid: every byte is 7 points wide and a line 16 points high; wrapping
// breaks a paragraph (text between line feeds) into as many full lines as it needs.
class FakeTextMeasurer final : public TextMeasuring {
public:
    static constexpr double characterWidth = 7;
    static constexpr double lineHeight = 16;

    base::Size measure(std::string_view text, const Font&,
                       std::optional<double> wrapWidth) const override {
        // Without a wrap width the text counts as one line and a line feed is as wide as a letter,
        // so "ab\ncd" measures 35 by 16.
        if (!wrapWidth) {
            return base::Size{characterWidth * static_cast<double>(text.size()), lineHeight};
        }
        // A wrap width of 50 gives 7 characters per line. The minimum of 1 keeps a width between 0
        // and 7 from causing a division by zero below.
        const auto perLine = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::floor(*wrapWidth / characterWidth)));
        std::size_t lines = 0;
        std::size_t widest = 0;
        std::size_t start = 0;
        while (true) {
            // With no line feed left, find returns npos, which min turns into the text size; that
            // value ends the loop.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::size_t length = end - start;
            // Rounds up, so 15 bytes at 7 per line take 3 lines. An empty paragraph still takes
            // one, which also gives empty text the height of a line.
            lines += std::max<std::size_t>(1, (length + perLine - 1) / perLine);
            widest = std::max(widest, std::min(length, perLine));
            if (end == text.size()) {
                break;
            }
            // After a trailing line feed, start equals the text size and one more empty paragraph
            // is counted: "a\n" is two lines high.
            start = end + 1;
        }
        return base::Size{characterWidth * static_cast<double>(widest),
                          lineHeight * static_cast<double>(lines)};
    }
};

// Renders nothing: every image is transparent, of the size asked for; colour matching retags
// and scaling resizes. Counts what it was asked.
class FakeImageRenderer final : public ImageRendering {
public:
    std::shared_ptr<const Image> render(const Layer&, int width, int height, double,
                                        ColorSpace space) const override {
        ++renders;
        return blank(width, height, space);
    }
    std::shared_ptr<const Image> colorMatched(const std::shared_ptr<const Image>& image,
                                              ColorSpace space) const override {
        // Null passes through, and an image already in the wanted space comes back as the same
        // object rather than a copy.
        if (!image || image->colorSpace() == space) {
            return image;
        }
        return blank(image->width(), image->height(), space);
    }
    std::shared_ptr<const Image> scaled(const std::shared_ptr<const Image>& image, int width,
                                        int height) const override {
        return image ? blank(width, height, image->colorSpace()) : nullptr;
    }

    // Mutable because render is const. It rises before the size check, so requests that yield null
    // count too.
    mutable int renders = 0;

private:
    static std::shared_ptr<const Image> blank(int width, int height, ColorSpace space) {
        // Checked before the casts below, where a negative size would become a huge unsigned one.
        if (width <= 0 || height <= 0) {
            return nullptr;
        }
        return Image::make(width, height, space,
                           std::vector<std::uint32_t>(static_cast<std::size_t>(width) *
                                                      static_cast<std::size_t>(height)));
    }
};

// Records what a window asked of its surface.
class FakeWindowHost final : public WindowHost {
public:
    void setFrame(base::Rect f) override { frame = f; }
    void setTitle(const std::string& t) override { title = t; }
    void setLevel(int l) override { level = l; }
    void setAlpha(double a) override { alpha = a; }
    void setOpaque(bool o) override { opaque = o; }
    void orderFront(bool makeKey) override {
        visible = true;
        // Once key, the host stays key through a later orderFront(false); orderOut clears it.
        key = key || makeKey;
        ++orderFrontCount;
    }
    void orderOut() override {
        visible = false;
        key = false;
    }
    void setNeedsDisplay() override { ++displayRequests; }
    void popUpMenu(const Menu& menu, base::Point location) override {
        // Titles are copied, so they can be read after the menu is gone, and cleared first so they
        // never mix with those of an earlier menu.
        menuTitles.clear();
        for (const auto& item : menu.items()) {
            menuTitles.push_back(item.title);
        }
        menuLocation = location;
        ++menusShown;
    }

    base::Rect frame;
    std::string title;
    int level = 0;
    double alpha = 1;
    bool opaque = true;
    bool visible = false;
    bool key = false;
    int orderFrontCount = 0;
    int displayRequests = 0;
    int menusShown = 0;
    std::vector<std::string> menuTitles; // of the last menu shown
    base::Point menuLocation;
};

// A window system of fixed screens and a pointer the test moves.
class FakeWindowServer final : public WindowServer {
public:
    std::vector<Screen> screens() const override { return screenList; }
    std::optional<Screen> mainScreen() const override {
        if (screenList.empty()) {
            return std::nullopt;
        }
        return screenList.front();
    }
    base::Point mouseLocation() const override { return mouse; }
    const TextMeasuring& textMeasurer() const override { return measurer; }
    const ImageRendering& imageRenderer() const override { return renderer; }
    std::unique_ptr<WindowHost> makeWindowHost(Window&) override {
        auto host = std::make_unique<FakeWindowHost>();
        // Noted before the return, which moves ownership to the caller and leaves the local
        // pointer empty.
        hosts.push_back(host.get());
        return host;
    }
    void activateApplication() override { ++activations; }

    static FakeWindowHost& hostOf(const Window& window) {
        // Casting to a reference throws std::bad_cast if the window's host is of another type.
        return dynamic_cast<FakeWindowHost&>(window.host());
    }

    // The first entry is the main screen; while the list is empty there is none.
    std::vector<Screen> screenList;
    base::Point mouse;
    FakeTextMeasurer measurer;
    FakeImageRenderer renderer;
    std::vector<FakeWindowHost*> hosts; // owned by their windows
    int activations = 0;
};

} // namespace velmora::ui::testing
