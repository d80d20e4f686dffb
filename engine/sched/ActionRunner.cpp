#include "engine/sched/ActionRunner.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/sched/Action.h"

namespace engine {

namespace {

struct ActionEntry {
    Action* action;  // retained
    uint64_t addedInFrame;
    bool removed = false;
};

// One per target that has actions or is paused. The target is retained while it has actions.
struct TargetRecord {
    Node* target = nullptr;
    std::vector<ActionEntry> actions;
    bool paused = false;
    bool retained = false;
    bool dirty = false;  // queued for compaction
    bool dead = false;   // forgotten; waits in the order list until it is pruned
    bool hasLiveActions() const {
        return std::any_of(actions.begin(), actions.end(), [](const ActionEntry& e) { return !e.removed; });
    }
};

}  // namespace

struct ActionRunner::Impl {
    // Defers compaction while records are being walked; compacts when the outermost ends.
    struct Busy {
        Impl& impl;
        explicit Busy(Impl& i) : impl(i) { ++impl.busy; }
        ~Busy() {
            --impl.busy;
            impl.compactIfIdle();
        }
    };

    std::vector<TargetRecord*> order;  // order of arrival; records are owned here
    std::unordered_map<const Node*, TargetRecord*> byTarget;
    uint64_t frame = 0;
    bool frameMarked = false;
    int busy = 0;  // > 0 while updating or removing: compaction waits
    std::vector<TargetRecord*> dirty;  // records with removed entries or a lifted pause
    std::size_t deadCount = 0;

    ~Impl() {
        for (TargetRecord* record : order) {
            for (ActionEntry& entry : record->actions) entry.action->release();
            if (record->retained) record->target->release();
            delete record;
        }
    }

    TargetRecord* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    TargetRecord* findOrCreate(Node* target) {
        if (TargetRecord* record = find(target)) return record;
        auto* record = new TargetRecord;
        record->target = target;
        order.push_back(record);
        byTarget.emplace(target, record);
        return record;
    }

    // Marks the entry removed and stops its action; erasure waits for compaction.
    void removeEntry(TargetRecord& record, std::size_t index) {
        ActionEntry& entry = record.actions[index];
        if (entry.removed) return;
        entry.removed = true;
        Action* action = entry.action;
        markDirty(record);
        // stop() may re-enter the runner; the entry vector may grow, so no reference is kept.
        action->stop();
    }

    // Actions added by a stop() during the loop survive it.
    void removeAllFrom(TargetRecord& record) {
        const std::size_t count = record.actions.size();
        for (std::size_t i = 0; i < count; ++i) removeEntry(record, i);
    }

    void markDirty(TargetRecord& record) {
        if (record.dirty || record.dead) return;
        record.dirty = true;
        dirty.push_back(&record);
    }

    void compactIfIdle() {
        if (busy == 0 && !dirty.empty()) compact();
    }

    // Erases removed entries of the dirty records, releases targets left without actions and
    // forgets records that are neither busy nor paused. Only dirty records are visited, so
    // that tearing down a large tree one node at a time stays linear; forgotten records leave
    // the order list in batches. References are released after the tables are consistent,
    // since a release may destroy a node whose destructor calls back into the runner.
    void compact() {
        std::vector<TargetRecord*> batch;
        batch.swap(dirty);
        std::vector<Ref*> toRelease;
        for (TargetRecord* record : batch) {
            record->dirty = false;
            auto& actions = record->actions;
            for (const ActionEntry& entry : actions)
                if (entry.removed) toRelease.push_back(entry.action);
            actions.erase(std::remove_if(actions.begin(), actions.end(),
                                         [](const ActionEntry& e) { return e.removed; }),
                          actions.end());
            if (actions.empty() && record->retained) {
                record->retained = false;
                toRelease.push_back(record->target);
            }
            if (actions.empty() && !record->paused) {
                byTarget.erase(record->target);
                record->dead = true;
                ++deadCount;
            }
        }
        if (deadCount > 32 && deadCount * 2 > order.size()) {
            std::vector<TargetRecord*> kept;
            kept.reserve(order.size() - deadCount);
            for (TargetRecord* record : order) {
                if (record->dead)
                    delete record;
                else
                    kept.push_back(record);
            }
            order.swap(kept);
            deadCount = 0;
        }
        for (Ref* ref : toRelease) ref->release();
    }
};

ActionRunner::ActionRunner() : impl_(std::make_unique<Impl>()) {}

ActionRunner::~ActionRunner() = default;

void ActionRunner::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionRunner: addAction without %s", action ? "a target" : "an action");
        return;
    }
    TargetRecord* existing = impl_->find(target);
    if (existing) {
        for (const ActionEntry& entry : existing->actions) {
            if (entry.action == action && !entry.removed) {
                log("ActionRunner: action already running on this target");
                return;
            }
        }
    }
    TargetRecord* record = existing ? existing : impl_->findOrCreate(target);
    if (!existing) record->paused = paused;
    if (!record->retained) {
        target->retain();
        record->retained = true;
    }
    Impl::Busy busy(*impl_);
    action->retain();
    record->actions.push_back(ActionEntry{action, impl_->frame});
    action->startWithTarget(target);
}

void ActionRunner::removeAction(Action* action) {
    if (!action) return;
    Impl::Busy busy(*impl_);
    TargetRecord* record = impl_->find(action->getOriginalTarget());
    std::vector<TargetRecord*> candidates;
    if (record) candidates.push_back(record);
    else candidates = impl_->order;
    for (TargetRecord* r : candidates) {
        for (std::size_t i = 0; i < r->actions.size(); ++i) {
            if (r->actions[i].action == action && !r->actions[i].removed) {
                impl_->removeEntry(*r, i);
                return;
            }
        }
    }
}

void ActionRunner::removeAllActionsFromTarget(Node* target) {
    Impl::Busy busy(*impl_);
    TargetRecord* record = impl_->find(target);
    if (!record) return;
    impl_->removeAllFrom(*record);
}

void ActionRunner::removeActionByTag(int tag, Node* target) {
    Impl::Busy busy(*impl_);
    TargetRecord* record = impl_->find(target);
    if (!record) return;
    for (std::size_t i = 0; i < record->actions.size(); ++i) {
        if (!record->actions[i].removed && record->actions[i].action->getTag() == tag) {
            impl_->removeEntry(*record, i);
            break;
        }
    }
}

void ActionRunner::removeAllActionsByTag(int tag, Node* target) {
    Impl::Busy busy(*impl_);
    TargetRecord* record = impl_->find(target);
    if (!record) return;
    for (std::size_t i = 0; i < record->actions.size(); ++i) {
        if (!record->actions[i].removed && record->actions[i].action->getTag() == tag)
            impl_->removeEntry(*record, i);
    }
}

Action* ActionRunner::getActionByTag(int tag, const Node* target) const {
    TargetRecord* record = impl_->find(target);
    if (!record) return nullptr;
    for (const ActionEntry& entry : record->actions)
        if (!entry.removed && entry.action->getTag() == tag) return entry.action;
    return nullptr;
}

std::size_t ActionRunner::getNumberOfRunningActions(const Node* target) const {
    TargetRecord* record = impl_->find(target);
    if (!record) return 0;
    return static_cast<std::size_t>(std::count_if(record->actions.begin(), record->actions.end(),
                                                  [](const ActionEntry& e) { return !e.removed; }));
}

void ActionRunner::pauseTarget(Node* target) {
    if (!target) return;
    impl_->findOrCreate(target)->paused = true;
}

void ActionRunner::resumeTarget(Node* target) {
    TargetRecord* record = impl_->find(target);
    if (!record || !record->paused) return;
    record->paused = false;
    if (!record->hasLiveActions()) {
        impl_->markDirty(*record);
        impl_->compactIfIdle();
    }
}

bool ActionRunner::isTargetPaused(const Node* target) const {
    TargetRecord* record = impl_->find(target);
    return record && record->paused;
}

void ActionRunner::forgetTarget(const Node* target) {
    Impl::Busy busy(*impl_);
    TargetRecord* record = impl_->find(target);
    if (!record) return;
    impl_->removeAllFrom(*record);
    record->paused = false;
    impl_->markDirty(*record);
}

void ActionRunner::removeAllActions() {
    Impl::Busy busy(*impl_);
    // stop() may add records; those added during the walk are stopped by a later call.
    const std::vector<TargetRecord*> records = impl_->order;
    for (TargetRecord* record : records) {
        if (record->dead) continue;
        impl_->removeAllFrom(*record);
        record->paused = false;
        impl_->markDirty(*record);
    }
}

void ActionRunner::beginFrame() {
    ++impl_->frame;
    impl_->frameMarked = true;
}

void ActionRunner::update(double dt) {
    Impl& impl = *impl_;
    if (!impl.frameMarked) ++impl.frame;
    impl.frameMarked = false;
    const uint64_t frame = impl.frame;

    Impl::Busy busy(impl);
    // Records added during the pass hold only actions of this frame; they are not stepped.
    const std::size_t targetCount = impl.order.size();
    for (std::size_t t = 0; t < targetCount; ++t) {
        TargetRecord* record = impl.order[t];
        if (record->dead || record->paused || !record->retained) continue;
        // Held for the whole pass over this target: a step may remove or release it.
        RefPtr<Node> holdTarget(record->target);
        const std::size_t actionCount = record->actions.size();
        for (std::size_t i = 0; i < actionCount && !record->paused; ++i) {
            if (record->actions[i].removed || record->actions[i].addedInFrame >= frame) continue;
            RefPtr<Action> action(record->actions[i].action);
            action->step(dt);
            // The entry stays at index i: erasure is deferred while updating.
            if (!record->actions[i].removed && action->isDone()) impl.removeEntry(*record, i);
        }
    }
}

}  // namespace engine
