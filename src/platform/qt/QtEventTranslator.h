#pragma once

#include "platform/ui/KeyEvent.h"
#include "platform/ui/ModifierFlags.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/ScrollEvent.h"

#include <QtCore/qnamespace.h>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace velmora::qt {

// Turns Qt's input into the toolkit's events. Events are stamped with the time they were
// received, never with Qt's own timestamps.
class QtEventTranslator {
public:
    // A key press or release; nothing for a bare modifier key.
    static std::optional<ui::KeyEvent> keyEvent(const QKeyEvent& event, double timestamp);
    // A press or release of a bare modifier key as the new set of held modifiers; nothing for
    // any other key.
    static std::optional<ui::KeyEvent> flagsChangedEvent(const QKeyEvent& event, double timestamp);
    // A press, drag or release of the primary button, or a press or release of the secondary
    // one, in a window `windowHeight` high; nothing for other buttons.
    static std::optional<ui::MouseEvent> mouseEvent(const QMouseEvent& event, double timestamp,
                                                    double windowHeight);
    // A wheel or trackpad scroll in a window `windowHeight` high: line deltas from the wheel
    // angle (120 to a notch), precise deltas from the pixel delta when the device has one, and
    // the phase (Qt's momentum phase as the momentum phase, with no gesture phase).
    static ui::ScrollEvent scrollEvent(const QWheelEvent& event, double timestamp,
                                       double windowHeight);
    // Qt's modifiers: Control as Command, Super (Meta) as Control, Alt as Option.
    static ui::ModifierFlags modifiers(Qt::KeyboardModifiers modifiers);
};

} // namespace velmora::qt
