/*
 * Makes tray items whose menu is rebuilt from its source every time it opens. makeItem first
 * checks that a tray, a menu source and a QApplication are there, then draws the icon at several
 * sizes and passes it to a QtStatusItem. That item owns the tray icon and the menu until it is
 * destroyed.
 */
#include "platform/qt/QtStatusBar.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtImage.h"
#include "platform/qt/QtImageRenderer.h"
#include "platform/qt/QtMenus.h"
#include "platform/ui/Image.h"
#include "platform/ui/Menu.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace velmora::qt {
namespace {

// Tray icons are asked for at these sizes in pixels.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48};

class QtStatusItem final : public ui::StatusItem {
public:
    QtStatusItem(const QIcon& icon, const QString& description, ui::StatusBar::MenuSource source)
        : source_(std::move(source)), menu_(new QMenu()), tray_(new QSystemTrayIcon(icon)) {
        // Filled once up front, so the menu already has its items when it is handed to the tray
        // icon.
        refill();
        // Made again as it opens, by either button.
        QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { refill(); });
        tray_->setToolTip(description);
        tray_->setContextMenu(menu_);
        // Like a status item, a primary click opens the menu too.
        QObject::connect(tray_, &QSystemTrayIcon::activated, menu_,
                         [menu = menu_](QSystemTrayIcon::ActivationReason reason) {
                             // Only the primary click is handled here; the tray icon opens its
                             // context menu by itself for the other button.
                             if (reason == QSystemTrayIcon::Trigger) {
                                 menu->popup(QCursor::pos());
                             }
                         });
        tray_->show();
    }
    ~QtStatusItem() override {
        tray_->hide();
        // The tray icon goes before the menu it points to; setContextMenu does not take ownership,
        // so both are deleted here.
        delete tray_;
        delete menu_;
    }
    QtStatusItem(const QtStatusItem&) = delete;
    QtStatusItem& operator=(const QtStatusItem&) = delete;

private:
    void refill() {
        // When the source returns null, the items from the last fill stay.
        if (const std::shared_ptr<const ui::Menu> menu = source_()) {
            QtMenus::replaceItems(*menu_, *menu);
        }
    }

    ui::StatusBar::MenuSource source_;
    QMenu* menu_;           // owned
    QSystemTrayIcon* tray_; // owned
};

} // namespace

std::unique_ptr<ui::StatusItem> QtStatusBar::makeItem(const ui::StatusItemAppearance& appearance,
                                                      MenuSource menu) {
    const bool available = trayAvailable_.value_or(QSystemTrayIcon::isSystemTrayAvailable());
    if (!available || !menu ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    return std::make_unique<QtStatusItem>(
        icon(appearance), toQString(appearance.accessibilityDescription), std::move(menu));
}

QIcon QtStatusBar::icon(const ui::StatusItemAppearance& appearance) {
    const QtImageRenderer renderer;
    const QColor tint = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    for (const int pixels : kIconSizes) {
        // At scale 1 the point size equals the pixel size, so a request for 22 gives an image 22
        // pixels a side.
        const auto symbol =
            renderer.symbolImage(appearance.symbolName, pixels, ui::Font::Weight::regular, 1);
        if (!symbol) {
            return QIcon();
        }
        // A deep copy, because the tint is painted over it and the symbol is const.
        QImage image = QtImage::wrap(*symbol).copy();
        if (appearance.isTemplate) {
            // A template keeps only its shape; the colour is the surroundings'.
            QPainter painter(&image);
            // SourceIn weights the tint by the alpha already in the image: clear pixels stay
            // clear, and a half-covered edge pixel gets half the tint.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

} // namespace velmora::qt
