#pragma once

#include "platform/ui/TimingFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::ui {

// A batch of layer changes, open from construction to destruction; transactions nest. Its
// settings govern the implicit animations of the changes made while it is open (and fall
// through to the enclosing transaction when not set): a change of an animatable property of a
// layer that has been drawn animates from what is shown to the new value, unless actions are
// disabled; the backing layer of a view animates only when the transaction animates view
// changes. Outside any transaction, changes animate implicitly in 0.25 s. Main thread.
class Transaction {
public:
    // Opens a transaction inside the current one.
    Transaction();
    // Commits: a completion with no animation to wait for runs now.
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Changes made while actions are disabled take effect at once, without animation.
    void setDisableActions(bool disable) { disableActions_ = disable; }
    // The duration and pacing of the implicit animations.
    void setAnimationDuration(double duration) { duration_ = duration; }
    void setAnimationTimingFunction(TimingFunction function) { timingFunction_ = function; }
    // Lets changes of views' backing layers (frames, alpha) animate, as a view's animator does.
    void setAnimatesViewChanges(bool animates) { animatesViewChanges_ = animates; }
    // Runs `completion` once every animation added from now on while this transaction (or one
    // nested in it) is open has ended, finished or removed; at commit when there is none. Later
    // runs go through the animator's step.
    void setCompletion(std::function<void()> completion);

    // The effective settings of the innermost open transaction.
    static bool actionsDisabled();
    static double animationDuration();
    static TimingFunction animationTimingFunction();
    static bool animatesViewChanges();

private:
    friend class Layer;

    // The completion of one transaction, waiting for the animations added under it.
    struct CompletionGroup {
        std::function<void()> completion;
        int pending = 0;
        bool committed = false;
        bool fired = false;
    };
    using Groups = std::vector<std::shared_ptr<CompletionGroup>>;

    // The groups an animation added now belongs to (already counted for it).
    static Groups joinOpenGroups();
    // An animation of `groups` ended.
    static void release(const Groups& groups);
    static void fire(CompletionGroup& group);

    std::optional<bool> disableActions_;
    std::optional<double> duration_;
    std::optional<TimingFunction> timingFunction_;
    std::optional<bool> animatesViewChanges_;
    std::shared_ptr<CompletionGroup> group_; // shared with the animations added under it
    Transaction* outer_ = nullptr;           // not owned: the enclosing transaction
};

} // namespace velmora::ui
