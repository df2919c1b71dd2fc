/*
 * Builds all the row's widgets once, then changes only their text, enabled state and visibility.
 * The column holds the version with its button, the status line and the progress bar, from top to
 * bottom. The row keeps no copy of what it shows, so each apply call must bring the complete
 * state.
 */
#include "platform/qt/shell/QtUpdateRow.h"

#include "platform/qt/shell/QtBusySpinner.h"
#include "platform/qt/shell/QtPanelStyle.h"
#include "shell/LocalizedFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::qt {
QtUpdateRow::QtUpdateRow(std::function<void()> check, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("palisor.settings.update"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* versionRow = new QHBoxLayout;
    version_ = QtPanelStyle::label(QString(), this);
    check_ = new QPushButton(QtPanelStyle::text("Check for Updates"), this);
    // The callback moves into the connection and lives as long as it does; an empty one makes the
    // click do nothing.
    QObject::connect(check_, &QPushButton::clicked, this, [check = std::move(check)] {
        if (check) {
            check();
        }
    });
    versionRow->addWidget(version_);
    versionRow->addStretch(1);
    versionRow->addWidget(check_);
    column->addLayout(versionRow);

    // The spinner and the text share this parent, so hiding it removes both and their space in the
    // column.
    statusRow_ = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(statusRow_);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(6);
    spinner_ = new QtBusySpinner(statusRow_);
    status_ = QtPanelStyle::label(QString(), statusRow_, true);
    status_->setObjectName(QStringLiteral("palisor.settings.update.status"));
    status_->setFont(QtPanelStyle::calloutFont());
    QtPanelStyle::setColor(*status_, QtPanelStyle::secondary());
    // Keeps the spinner level with the top of the text when the text is taller.
    statusLayout->addWidget(spinner_, 0, Qt::AlignTop);
    statusLayout->addWidget(status_, 1);
    column->addWidget(statusRow_);

    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0); // indeterminate
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    column->addWidget(bar_);

    // Comes last because apply dereferences every child made above. It gives the row its first
    // state by the same path as later updates.
    apply({}, shell::UpdateLine{});
}

void QtUpdateRow::apply(const std::string& version, const shell::UpdateLine& line) {
    version_->setText(QString::fromStdString(shell::localizedFormat("Version %@", {version})));
    check_->setEnabled(line.canCheck);
    // The text decides whether any status shows: without it the indicator is ignored. The bar sits
    // outside statusRow_, so it has to test the text itself. With a text and Indicator::bar, the
    // text and the bar show and the spinner is hidden.
    statusRow_->setVisible(line.text.has_value());
    status_->setText(QString::fromStdString(line.text.value_or(std::string())));
    spinner_->setVisible(line.text && line.indicator == shell::UpdateLine::Indicator::spinner);
    bar_->setVisible(line.text && line.indicator == shell::UpdateLine::Indicator::bar);
}

} // namespace velmora::qt
