#pragma once

// Forward declarations of the toolkit's types, for headers that only pass them around.
namespace velmora::ui {

class Button;
class Label;
class Layer;
class Panel;
class TextLayer;
class TextMeasuring;
class View;
class Window;
class WindowHost;
class WindowServer;
struct Color;
struct Font;
struct KeyEvent;
struct ModifierFlags;
struct MouseEvent;
struct Screen;

} // namespace velmora::ui
