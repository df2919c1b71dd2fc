/*
 * Builds the shell's top-level windows and answers what the shell asks about the running
 * application. Each make method wraps a newly created content view in a QtPanelWindow, passes it
 * desktop_ and hands the window to the caller, who owns it. Activation arrives as a Qt signal and
 * leaves through becameActive_, from construction until the destructor cuts the connection.
 */
#include "platform/qt/shell/QtShellPanels.h"

#include "base/Localized.h"
#include "platform/qt/shell/QtAlerts.h"
#include "platform/qt/shell/QtLegacyRestorePromptView.h"
#include "platform/qt/shell/QtOnboardingView.h"
#include "platform/qt/shell/QtPanelWindow.h"
#include "platform/qt/shell/QtSettingsView.h"
#include "platform/qt/shell/QtShortcutRecorder.h"

#include <QApplication>
#include <QScreen>

namespace velmora::qt {
namespace {

// Takes the English text as the lookup key and converts the result from UTF-8. The QStringLiteral
// arguments below bypass it, so they stay the same in every language.
QString text(std::string_view english) {
    return QString::fromStdString(base::localized(english));
}

} // namespace

QtShellPanels::QtShellPanels(shell::ShortcutStore& shortcuts, QString permissionPaneName)
    : shortcuts_(shortcuts), paneName_(std::move(permissionPaneName)) {
    // The lambda captures this, but its context object is qApp, so Qt would keep the connection
    // for as long as the application lives. The handle is stored for the destructor to end it
    // sooner.
    stateConnection_ = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                                        [this](Qt::ApplicationState state) {
                                            if (state == Qt::ApplicationActive) {
                                                becameActive_();
                                            }
                                        });
}

QtShellPanels::~QtShellPanels() {
    // Without this, the next activation would run becameActive_ on a destroyed object.
    QObject::disconnect(stateConnection_);
}

std::unique_ptr<shell::PanelWindow> QtShellPanels::makeSettingsPanel(shell::SettingsModel& model) {
    auto panel = std::make_unique<QtPanelWindow>(
        new QtSettingsView(model, shortcuts_, paneName_), text("Velmora Settings"),
        QStringLiteral("palisor.settings"), QtPanelWindow::Sizing::byController, desktop_);
    // Resized before each show from hidden.
    panel->setContentSize(QtSettingsView::formWidth, 600);
    // The restore prompt is raised in the same way; the onboarding panel gets no such call and
    // keeps the level its window starts with.
    panel->setLevel(shell::PanelLevel::aboveLauncher);
    return panel;
}

std::unique_ptr<shell::PanelWindow>
QtShellPanels::makeOnboardingPanel(shell::OnboardingModel& model,
                                   std::function<void()> requestPermission) {
    return std::make_unique<QtPanelWindow>(
        new QtOnboardingView(model, paneName_, std::move(requestPermission)),
        text("Set Up Velmora"), QStringLiteral("palisor.onboarding"),
        QtPanelWindow::Sizing::toContent, desktop_);
}

std::unique_ptr<shell::PanelWindow>
QtShellPanels::makeLegacyRestorePrompt(const legacy::LegacyLayoutSummary& summary,
                                       std::function<void()> restore,
                                       std::function<void()> decline) {
    auto panel = std::make_unique<QtPanelWindow>(
        new QtLegacyRestorePromptView(summary, std::move(restore), std::move(decline)),
        text("Velmora"), QStringLiteral("palisor.legacyRestorePrompt"),
        QtPanelWindow::Sizing::toContent, desktop_);
    panel->setLevel(shell::PanelLevel::aboveLauncher);
    return panel;
}

int QtShellPanels::runAlert(const shell::Alert& alert) {
    return QtAlerts::run(alert);
}

bool QtShellPanels::isShortcutRecordingActive() const {
    // Null while no window of this application is active, so typing in another application never
    // counts as recording.
    if (QApplication::activeWindow() == nullptr) {
        return false;
    }
    // Climbs from the focused widget through its parents, so focus on a child inside a recorder
    // counts as well as focus on the recorder itself.
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        if (dynamic_cast<QtShortcutRecorder*>(widget) != nullptr) {
            return true;
        }
    }
    return false;
}

std::optional<double> QtShellPanels::mainScreenVisibleHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen attached there is no height to give, and the caller gets nullopt rather than
    // 0.
    if (screen == nullptr) {
        return std::nullopt;
    }
    return screen->availableGeometry().height();
}

} // namespace velmora::qt
