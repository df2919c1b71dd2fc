/*
 * Lays out a column of title, message, summary line and a row of two buttons, and passes each
 * button's click to the callback given for it. The keys do not call the callbacks themselves:
 * their shortcuts click the buttons, so mouse and keyboard take the same path. Nothing here closes
 * the view after a choice; that is left to the callbacks.
 */
#include "platform/qt/shell/QtLegacyRestorePromptView.h"

#include "platform/qt/shell/QtPanelStyle.h"
#include "shell/LegacyRestorePromptController.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace velmora::qt {
namespace {

// The button is also the connection's context, so the stored action goes away with the button. An
// empty action makes the click do nothing instead of throwing std::bad_function_call.
void connectClick(QPushButton& button, std::function<void()> action) {
    QObject::connect(&button, &QPushButton::clicked, &button, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

// The shortcuts are children of the view and work while its window is active, whichever button has
// the focus. A disabled button ignores click(), so its keys then do nothing either.
void clickOn(QWidget& view, std::initializer_list<Qt::Key> keys, QPushButton& button) {
    for (const Qt::Key key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), &view);
        QObject::connect(shortcut, &QShortcut::activated, &button, [&button] { button.click(); });
    }
}

} // namespace

QtLegacyRestorePromptView::QtLegacyRestorePromptView(const legacy::LegacyLayoutSummary& summary,
                                                     std::function<void()> restore,
                                                     std::function<void()> decline, QWidget* parent)
    : QWidget(parent) {
    setFixedWidth(viewWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    QLabel* title =
        QtPanelStyle::label(QtPanelStyle::text("Restore Your Old Launchpad Layout?"), this, true);
    title->setFont(QtPanelStyle::titleFont());
    column->addWidget(title);
    column->addWidget(QtPanelStyle::label(
        QtPanelStyle::text("Velmora found the Launchpad layout you had before upgrading macOS. "
                           "Restore it? Your current layout is replaced; a copy of it is kept."),
        this, true));
    QLabel* line = QtPanelStyle::label(
        QString::fromStdString(shell::LegacyRestorePromptController::summaryLine(summary)), this);
    QtPanelStyle::setColor(*line, QtPanelStyle::secondary());
    column->addWidget(line);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    decline_ = new QPushButton(QtPanelStyle::text("Don't Restore"), this);
    restore_ = new QPushButton(QtPanelStyle::text("Restore"), this);
    restore_->setDefault(true);
    row->addWidget(decline_);
    row->addWidget(restore_);
    column->addLayout(row);

    connectClick(*restore_, std::move(restore));
    connectClick(*decline_, std::move(decline));
    // Qt tells the main Return key from the keypad's Enter, so both are bound.
    clickOn(*this, {Qt::Key_Return, Qt::Key_Enter}, *restore_);
    clickOn(*this, {Qt::Key_Escape}, *decline_);
}

} // namespace velmora::qt
