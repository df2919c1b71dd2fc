#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velmora::ui {

class Menu;

// One item in the system's status area; removed when destroyed.
class StatusItem {
public:
    virtual ~StatusItem() = default;
};

// How a status item looks.
struct StatusItemAppearance {
    std::string symbolName = {};               // the drawn system symbol
    std::string accessibilityDescription = {}; // also the item's tool tip
    bool isTemplate = true;                    // drawn in the status area's own colour
};

// The system's status area (the tray on Linux), where the application shows its item. Main
// thread.
class StatusBar {
public:
    // Makes the item's menu as it is to be shown now.
    using MenuSource = std::function<std::shared_ptr<const Menu>()>;

    virtual ~StatusBar() = default;

    // A new item looking like `appearance` that opens a menu when clicked, made by `menu` afresh
    // each time it opens, so that its check marks and values are those of that moment; null
    // when the system has no status area now.
    virtual std::unique_ptr<StatusItem> makeItem(const StatusItemAppearance& appearance,
                                                 MenuSource menu) = 0;
};

} // namespace velmora::ui
