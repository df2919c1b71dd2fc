/*
 * Keeps the open transactions as a linked stack: a thread-local head points at the innermost one,
 * and each one points at its enclosing one. A setting is looked up from the head outwards, and the
 * first transaction that has set it decides. Completions rest on a count shared with the
 * animations: joining raises it, releasing lowers it, and the destructor marks the group
 * committed. Whichever comes last, the commit or the final release, runs or queues the completion.
 */
#include "platform/ui/Transaction.h"

#include "platform/ui/Animator.h"

#include <utility>

namespace velmora::ui {
namespace {

constexpr double kDefaultDuration = 0.25;

thread_local Transaction* innermost = nullptr;

} // namespace

Transaction::Transaction() : outer_(innermost) {
    innermost = this;
}

// Puts the enclosing transaction back as the head, so transactions must be destroyed in the
// reverse order of their construction.
Transaction::~Transaction() {
    innermost = outer_;
    if (group_) {
        group_->committed = true;
        if (group_->pending == 0) {
            fire(*group_);
        }
    }
}

void Transaction::setCompletion(std::function<void()> completion) {
    if (!group_) {
        group_ = std::make_shared<CompletionGroup>();
    }
    group_->completion = std::move(completion);
}

bool Transaction::actionsDisabled() {
    for (const Transaction* t = innermost; t != nullptr; t = t->outer_) {
        // An optional holding false also ends the search, so an inner transaction can enable
        // actions again inside one that disabled them.
        if (t->disableActions_) {
            return *t->disableActions_;
        }
    }
    return false;
}

double Transaction::animationDuration() {
    for (const Transaction* t = innermost; t != nullptr; t = t->outer_) {
        if (t->duration_) {
            return *t->duration_;
        }
    }
    return kDefaultDuration;
}

TimingFunction Transaction::animationTimingFunction() {
    for (const Transaction* t = innermost; t != nullptr; t = t->outer_) {
        if (t->timingFunction_) {
            return *t->timingFunction_;
        }
    }
    return TimingFunction::defaultCurve();
}

bool Transaction::animatesViewChanges() {
    for (const Transaction* t = innermost; t != nullptr; t = t->outer_) {
        if (t->animatesViewChanges_) {
            return *t->animatesViewChanges_;
        }
    }
    return false;
}

Transaction::Groups Transaction::joinOpenGroups() {
    Groups groups;
    for (const Transaction* t = innermost; t != nullptr; t = t->outer_) {
        if (t->group_ && !t->group_->fired) {
            ++t->group_->pending;
            groups.push_back(t->group_);
        }
    }
    return groups;
}

void Transaction::release(const Groups& groups) {
    for (const auto& group : groups) {
        --group->pending;
        // A count of zero before the commit is not the end, since further animations may still
        // join while the transaction is open.
        if (group->committed && group->pending == 0 && !group->fired) {
            group->fired = true;
            if (Animator* animator = Animator::current()) {
                animator->enqueue([group] {
                    if (group->completion) {
                        group->completion();
                    }
                });
            } else if (group->completion) {
                group->completion();
            }
        }
    }
}

void Transaction::fire(CompletionGroup& group) {
    if (group.fired) {
        return;
    }
    group.fired = true;
    // Move out first: the completion may open transactions of its own.
    auto completion = std::move(group.completion);
    if (completion) {
        completion();
    }
}

} // namespace velmora::ui
