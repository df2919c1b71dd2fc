#pragma once

#include "legacy/LegacyLayoutSummary.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace velmora::qt {

// The earlier-layout prompt's content: its title, message and summary line over "Don't
// Restore" (Escape) and "Restore" (Return). Main thread.
class QtLegacyRestorePromptView final : public QWidget {
public:
    QtLegacyRestorePromptView(const legacy::LegacyLayoutSummary& summary,
                              std::function<void()> restore, std::function<void()> decline,
                              QWidget* parent = nullptr);

    // The view's width in points.
    static constexpr int viewWidth = 440;

    QPushButton& restoreButton() const { return *restore_; }
    QPushButton& declineButton() const { return *decline_; }

private:
    QPushButton* restore_ = nullptr; // children, owned by the view
    QPushButton* decline_ = nullptr;
};

} // namespace velmora::qt
