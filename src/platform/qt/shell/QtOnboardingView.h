#pragma once

#include "shell/OnboardingPage.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace velmora::shell {
class OnboardingModel;
}

namespace velmora::qt {

// The first-run panel's content: the page of the model's step for its snapshot (title, texts,
// a row with the state and the buttons, a note), drawn again whenever either changes. The last
// button answers Return. Main thread.
class QtOnboardingView final : public QWidget {
public:
    // Over `model` (which outlives the view, or the view is dropped unused); "Open System
    // Settings…" calls `requestPermission`.
    QtOnboardingView(shell::OnboardingModel& model, const QString& permissionPaneName,
                     std::function<void()> requestPermission, QWidget* parent = nullptr);

    // The view's width in points.
    static constexpr int viewWidth = 460;

    // The page on screen.
    const shell::OnboardingPage& page() const { return page_; }
    // The page's buttons, in row order.
    std::vector<QPushButton*> buttons() const;

private:
    void showPage();
    void run(shell::OnboardingPage::Action action);

    shell::OnboardingModel& model_;
    QString paneName_;
    std::function<void()> requestPermission_;
    shell::OnboardingPage page_ = {};
    QPointer<QWidget> content_ = nullptr; // the page's widgets, replaced with each page
    QVBoxLayout* layout_ = nullptr;
};

} // namespace velmora::qt
