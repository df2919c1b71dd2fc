#pragma once

#include "shell/ShortcutStore.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <map>
#include <string>

namespace velmora::qt::testing {

// Shortcuts kept in memory.
class MemoryShortcutStore final : public shell::ShortcutStore {
public:
    std::optional<std::string> shortcut(std::string_view name) const override {
        const auto found = shortcuts.find(std::string(name));
        return found == shortcuts.end() ? std::nullopt : std::optional(found->second);
    }
    void setShortcut(std::string_view name, std::optional<std::string> combination) override {
        if (combination) {
            shortcuts[std::string(name)] = *combination;
        } else {
            shortcuts.erase(std::string(name));
        }
    }
    std::map<std::string, std::string> shortcuts;
};

// What `widget` draws now, saved as "<name>.png" in the build's renders folder.
inline QImage render(QWidget& widget, const std::string& name) {
    QCoreApplication::processEvents();
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QDir().mkpath(QStringLiteral(VELMORA_RENDERS_DIR));
    image.save(QStringLiteral(VELMORA_RENDERS_DIR "/%1.png").arg(QString::fromStdString(name)));
    return image;
}

// The number of pixels of `image` inside `area` (the whole image when empty) within a small
// distance of `color`.
inline int pixelsNear(const QImage& image, const QColor& color, QRect area = {}) {
    if (area.isEmpty()) {
        area = image.rect();
    }
    area = area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <
                60) {
                ++count;
            }
        }
    }
    return count;
}

// Where `child` lies in the image of its ancestor `root`.
inline QRect rectIn(const QWidget& root, const QWidget& child) {
    return QRect(child.mapTo(&root, QPoint(0, 0)), child.size());
}

// Deletes the windows the panels let go of.
inline void deleteDroppedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace velmora::qt::testing
