/*
 * Lays out the row once, then passes each click through step to the shared stepper and reads the
 * result back in updateButtons. The stepper alone holds the value and its limits; the row keeps no
 * count of its own.
 */
#include "platform/qt/QtMenuStepperRow.h"

#include "platform/qt/QtConversions.h"
#include "platform/ui/MenuStepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace velmora::qt {

QtMenuStepperRow::QtMenuStepperRow(std::shared_ptr<ui::MenuStepper> stepper, QWidget* parent)
    : QWidget(parent), stepper_(std::move(stepper)) {
    const QString identifier = toQString(stepper_->identifier());
    setObjectName(identifier);
    setFixedSize(width, height);

    title_ = new QLabel(toQString(stepper_->title()), this);
    minus_ = new QToolButton(this);
    minus_->setText(QStringLiteral("\u2212"));
    minus_->setObjectName(identifier + ".minus");
    value_ = new QLabel(this);
    value_->setObjectName(identifier + ".value");
    value_->setAlignment(Qt::AlignCenter);
    // A fixed width keeps the buttons in place as the number of digits changes.
    value_->setFixedWidth(28);
    plus_ = new QToolButton(this);
    plus_->setText(QStringLiteral("+"));
    plus_->setObjectName(identifier + ".plus");
    for (QToolButton* button : {minus_, plus_}) {
        button->setAutoRaise(false);
        // Clicking a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }

    auto* row = new QHBoxLayout(this);
    row->setSpacing(6);
    row->setContentsMargins(20, 2, 12, 2);
    row->addWidget(title_);
    row->addStretch(1);
    row->addWidget(minus_);
    row->addWidget(value_);
    row->addWidget(plus_);

    // Disabling the row also disables its children, and they stay so even when updateButtons
    // enables them.
    setEnabled(stepper_->isEnabled());
    QObject::connect(minus_, &QToolButton::clicked, this, [this] { step(false); });
    QObject::connect(plus_, &QToolButton::clicked, this, [this] { step(true); });
    updateButtons();
}

void QtMenuStepperRow::step(bool up) {
    if (up) {
        stepper_->increment();
    } else {
        stepper_->decrement();
    }
    updateButtons();
    // The menu still tracks the mouse: show the new value now.
    value_->repaint();
}

void QtMenuStepperRow::updateButtons() {
    // Read again after each step, so a button greys out as soon as its limit is reached.
    minus_->setEnabled(stepper_->canDecrement());
    plus_->setEnabled(stepper_->canIncrement());
    value_->setText(QString::number(stepper_->value()));
}

} // namespace velmora::qt
