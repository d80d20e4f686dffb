/*
 * Counts references inside each object and deletes it when release() takes the count to zero;
 * autorelease() defers one such release to the pool's next drain().
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
    if (refs_ == 0) {
        log("Ref::release: object %p has no reference left", static_cast<void*>(this));
        return;
    }
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

bool ReleasePool::contains(const Ref* object) const {
    if (std::find(objects_.begin(), objects_.end(), object) != objects_.end()) return true;
    // During a drain the objects not yet released are still held.
    for (std::size_t i = drainIndex_; i < drainingObjects_.size(); ++i)
        if (drainingObjects_[i] == object) return true;
    return false;
}

void ReleasePool::drain() {
    // A destructor run by the loop below may call drain() again; the nested call returns at once
    // so that drainIndex_ and drainingObjects_ stay intact.
    if (draining_) return;
    draining_ = true;
    // Objects autoreleased by destructors running now belong to the next drain.
    drainingObjects_.swap(objects_);
    for (drainIndex_ = 0; drainIndex_ < drainingObjects_.size();) {
        // The index moves on before release(), so contains() and size() no longer count the object
        // being released.
        Ref* object = drainingObjects_[drainIndex_++];
        object->release();
    }
    drainingObjects_.clear();
    drainIndex_ = 0;
    draining_ = false;
}

}  // namespace engine
