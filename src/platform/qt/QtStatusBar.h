#pragma once

#include "platform/ui/StatusBar.h"

#include <QIcon>

#include <optional>

namespace velmora::ui {
struct StatusItemAppearance;
}

namespace velmora::qt {

// The status area on Linux: the desktop's system tray (XEmbed or StatusNotifierItem, as Qt
// finds it). An item is a tray icon whose click, with either button, opens its menu. Main
// thread; needs a QApplication.
class QtStatusBar final : public ui::StatusBar {
public:
    // Null while the desktop has no tray.
    std::unique_ptr<ui::StatusItem> makeItem(const ui::StatusItemAppearance& appearance,
                                             MenuSource menu) override;

    // The icon drawn for `appearance`: its symbol, in the palette's text colour when it is a
    // template; a null icon for a symbol that is not drawn.
    static QIcon icon(const ui::StatusItemAppearance& appearance);

    // Test seam: a fixed answer to whether a tray is there, in place of asking the desktop.
    void setTrayAvailableForTesting(std::optional<bool> available) { trayAvailable_ = available; }

private:
    std::optional<bool> trayAvailable_ = std::nullopt;
};

} // namespace velmora::qt
