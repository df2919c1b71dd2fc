/*
 * Shows a number between two buttons' limits and reports the number a click asks for, without
 * taking it over. The owner answers through setValue(), the one place where value_, the text and
 * the buttons' enabled states change.
 */
#include "platform/qt/shell/QtSettingsStepper.h"

#include "base/NumberFormat.h"
#include "platform/qt/shell/QtPanelStyle.h"
#include "shell/LocalizedFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace velmora::qt {

QtSettingsStepper::QtSettingsStepper(std::string_view format, std::int64_t minimum,
                                     std::int64_t maximum, const QString& name,
                                     std::function<void(std::int64_t)> onStep, QWidget* parent)
    : QWidget(parent), format_(format), minimum_(minimum), maximum_(maximum),
      onStep_(std::move(onStep)) {
    setObjectName(name);
    label_ = QtPanelStyle::label(QString(), this);
    minus_ = new QToolButton(this);
    minus_->setText(QStringLiteral("\u2212"));
    minus_->setObjectName(name + ".minus");
    plus_ = new QToolButton(this);
    plus_->setText(QStringLiteral("+"));
    plus_->setObjectName(name + ".plus");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label_);
    row->addStretch(1);
    row->addWidget(minus_);
    row->addWidget(plus_);
    QObject::connect(minus_, &QToolButton::clicked, this, [this] { step(-1); });
    QObject::connect(plus_, &QToolButton::clicked, this, [this] { step(+1); });
    // Gives the label its first text and the buttons their first states; it needs label_, minus_
    // and plus_ to exist.
    setValue(minimum);
}

void QtSettingsStepper::setValue(std::int64_t value) {
    value_ = value;
    label_->setText(QString::fromStdString(
        shell::localizedFormat(format_, {base::numberFormat::decimal(value)})));
    // With a range of 4 to 12, the value 4 disables minus and 12 disables plus.
    minus_->setEnabled(value > minimum_);
    plus_->setEnabled(value < maximum_);
}

// Leaves value_ alone: at 7, plus asks for 8, but the label reads 7 until setValue(8) is called. A
// step out of range is dropped, not clamped.
void QtSettingsStepper::step(std::int64_t delta) {
    const std::int64_t next = value_ + delta;
    if (next < minimum_ || next > maximum_ || !onStep_) {
        return;
    }
    onStep_(next);
}

} // namespace velmora::qt
