/*
 * Builds one page of widgets from the model's step and snapshot, and builds it anew each time the
 * model reports a change to either. A click goes through run() to the model, the permission
 * callback or the host; the view never changes the page itself but waits for the model's signal to
 * call showPage(). The Return shortcuts belong to the view, not to a page, so they last through
 * every replacement and look up the current buttons when pressed.
 */
#include "platform/qt/shell/QtOnboardingView.h"

#include "platform/qt/shell/QtPanelStyle.h"
#include "shell/OnboardingModel.h"
#include "shell/SettingsHost.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace velmora::qt {
namespace {

// The plain tone leaves the switch for the palette's ordinary text colour. That colour is read
// when a page is built, so a later palette change shows with the next page.
QColor colorOf(shell::OnboardingPage::Tone tone) {
    switch (tone) {
    case shell::OnboardingPage::Tone::ready:
        return QtPanelStyle::ready();
    case shell::OnboardingPage::Tone::warning:
        return QtPanelStyle::warning();
    case shell::OnboardingPage::Tone::plain:
        break;
    }
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

QtOnboardingView::QtOnboardingView(shell::OnboardingModel& model, const QString& permissionPaneName,
                                   std::function<void()> requestPermission, QWidget* parent)
    : QWidget(parent), model_(model), paneName_(permissionPaneName),
      requestPermission_(std::move(requestPermission)) {
    setFixedWidth(viewWidth);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The buttons are looked up at each press because those of an earlier page are gone by
        // then. A page without buttons ignores the key.
        QObject::connect(shortcut, &QShortcut::activated, this, [this] {
            const auto all = buttons();
            if (!all.empty()) {
                all.back()->click();
            }
        });
    }
    showPage();
    // The callbacks stay with the model and are not removed when the view goes, so they hold a
    // guarded pointer that turns null with the view.
    const QPointer<QtOnboardingView> view(this);
    const auto redraw = [view] {
        if (view) {
            view->showPage();
        }
    };
    model_.onStepChanged.add(redraw);
    model_.onSnapshotChanged.add(redraw);
}

// Searches the current page only, not the whole view: a replaced page stays a child of the view
// until its deferred deletion, and its buttons would be found too. Children come in the order they
// were created, which showPage() makes the row order.
std::vector<QPushButton*> QtOnboardingView::buttons() const {
    std::vector<QPushButton*> found;
    if (content_) {
        for (QPushButton* button : content_->findChildren<QPushButton*>()) {
            found.push_back(button);
        }
    }
    return found;
}

void QtOnboardingView::showPage() {
    // Stored before the widgets are made, so page() and the widgets describe the same step and
    // snapshot.
    page_ = shell::OnboardingPage::make(model_.step(), model_.snapshot(), paneName_.toStdString());
    if (content_) {
        // A button of the old page may be the one being clicked: it goes once that is over.
        content_->hide();
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    QLabel* title = QtPanelStyle::label(QString::fromStdString(page_.title), content_, true);
    title->setFont(QtPanelStyle::titleFont());
    column->addWidget(title);
    if (page_.message) {
        column->addWidget(
            QtPanelStyle::label(QString::fromStdString(*page_.message), content_, true));
    }
    if (page_.detail) {
        QLabel* detail = QtPanelStyle::label(QString::fromStdString(*page_.detail), content_, true);
        detail->setFont(QtPanelStyle::calloutFont());
        QtPanelStyle::setColor(*detail, QtPanelStyle::secondary());
        column->addWidget(detail);
    }

    auto* row = new QHBoxLayout;
    QLabel* state = QtPanelStyle::label(QString::fromStdString(page_.state), content_);
    state->setObjectName(QStringLiteral("state"));
    QtPanelStyle::setColor(*state, colorOf(page_.stateTone));
    row->addWidget(state);
    row->addStretch(1);
    for (std::size_t i = 0; i < page_.buttons.size(); ++i) {
        const shell::OnboardingPage::Button& shown = page_.buttons[i];
        auto* button = new QPushButton(QString::fromStdString(shown.title), content_);
        // Only the last button is the default one: of two, i = 0 gives 1 == 2 and i = 1 gives 2 ==
        // 2. It is the same button the Return shortcuts click.
        button->setDefault(i + 1 == page_.buttons.size());
        // The action is copied into the handler, since `shown` refers into page_, which the next
        // showPage() overwrites.
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, action = shown.action] { run(action); });
        row->addWidget(button);
    }
    column->addLayout(row);
    if (page_.note) {
        column->addWidget(QtPanelStyle::caption(QString::fromStdString(*page_.note), content_));
    }
    layout_->addWidget(content_);
}

void QtOnboardingView::run(shell::OnboardingPage::Action action) {
    // Each of these may close the panel and drop the model: nothing may follow them here.
    switch (action) {
    case shell::OnboardingPage::Action::next:
        model_.next();
        return;
    case shell::OnboardingPage::Action::requestPermission:
        // An empty callback would throw when called, so the button then does nothing.
        if (requestPermission_) {
            requestPermission_();
        }
        return;
    case shell::OnboardingPage::Action::addToDock:
        if (shell::SettingsHost* host = model_.host()) {
            host->addToDock();
        }
        return;
    }
}

} // namespace velmora::qt
