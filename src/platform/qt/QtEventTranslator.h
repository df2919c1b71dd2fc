#pragma once

#include "platform/ui/KeyEvent.h"
#include "platform/ui/ModifierFlags.h"
#include "platform/ui/MouseEvent.h"

#include <QtCore/qnamespace.h>

#include <optional>

class QKeyEvent;
class QMouseEvent;

namespace velmora::qt {

// Turns Qt's input into the toolkit's events. Events are stamped with the time they were
// received, never with Qt's own timestamps.
class QtEventTranslator {
public:
    // A key press or release; nothing for a bare modifier key.
    static std::optional<ui::KeyEvent> keyEvent(const QKeyEvent& event, double timestamp);
    // A press, drag or release of the primary button in a window `windowHeight` high; nothing
    // for other buttons.
    static std::optional<ui::MouseEvent> mouseEvent(const QMouseEvent& event, double timestamp,
                                                    double windowHeight);
    // Qt's modifiers: Control as Command, Super (Meta) as Control, Alt as Option.
    static ui::ModifierFlags modifiers(Qt::KeyboardModifiers modifiers);
};

} // namespace velmora::qt
