/*
 * Lets a header name these types in pointers, references and function signatures without including
 * their definitions. Code that creates one, holds one as a member or reaches into it needs the
 * type's own header, since the types are incomplete here.
 */
#pragma once

// Forward declarations of the toolkit's types, for headers that only pass them around.
namespace velmora::ui {

class AccessibilityElement;
class Animation;
class AnimationGroup;
class Animator;
class BasicAnimation;
class Button;
class DisplayLink;
class FieldEditor;
class GradientLayer;
class Image;
class ImageDecoding;
class ImageRendering;
class KeyframeAnimation;
class Label;
class Layer;
class ManualMediaClock;
class Menu;
class Panel;
class Path;
class ShapeLayer;
class SpringAnimation;
class TextField;
class TextLayer;
class TextMeasuring;
class TimingFunction;
class Transaction;
class View;
class Window;
class WindowHost;
class WindowServer;
struct Color;
struct Font;
struct KeyEvent;
struct LayerState;
struct ModifierFlags;
struct MouseEvent;
struct Screen;
struct ScrollEvent;
struct Transform3D;

} // namespace velmora::ui
