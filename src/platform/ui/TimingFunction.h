#pragma once

namespace velmora::ui {

// The pacing of an animation: a cubic Bézier curve from (0, 0) to (1, 1) through two control
// points, mapping the elapsed fraction of the duration to the fraction of the change.
class TimingFunction {
public:
    // Linear pacing.
    TimingFunction() = default;
    // The curve through (x1, y1) and (x2, y2); x values are clamped to 0...1.
    TimingFunction(double x1, double y1, double x2, double y2);

    static TimingFunction linear() { return TimingFunction(); }
    static TimingFunction easeIn() { return TimingFunction(0.42, 0, 1, 1); }
    static TimingFunction easeOut() { return TimingFunction(0, 0, 0.58, 1); }
    static TimingFunction easeInEaseOut() { return TimingFunction(0.42, 0, 0.58, 1); }
    // The pacing of implicit animations when the transaction names none.
    static TimingFunction defaultCurve() { return TimingFunction(0.25, 0.1, 0.25, 1); }

    // The fraction of the change at elapsed fraction `x` (0 at 0 and 1 at 1; outside 0...1 the
    // input is clamped).
    double evaluate(double x) const;

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }

    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;

private:
    double x1_ = 0;
    double y1_ = 0;
    double x2_ = 1;
    double y2_ = 1;
};

} // namespace velmora::ui
