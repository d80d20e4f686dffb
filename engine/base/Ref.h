#pragma once
// Intrusive reference counting for nodes and the few shared engine objects.
// A new object starts with one reference held by its creator; autorelease() hands that
// reference to the release pool, which gives it up at the end of the frame.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refs_ = 1;
};

// Holds the references handed over by autorelease() until drain(), once per frame.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* object);
    // True while the pool still holds a deferred release of `object`.
    bool contains(const Ref* object) const;
    void drain();
    std::size_t size() const { return objects_.size() + drainingObjects_.size() - drainIndex_; }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> drainingObjects_;
    std::size_t drainIndex_ = 0;
    bool draining_ = false;
};

// Constructs a T, runs init(args...) and hands the object back autoreleased; a failed
// init destroys it and yields null.
// Classes with protected constructors name this as a friend (ENGINE_CREATABLE) so that
// makeAutoreleased can build them while user code still goes through create().
struct Creator {
    template <class T>
    static T* make() { return new T(); }
    template <class T>
    static void destroy(T* object) { delete object; }
};
#define ENGINE_CREATABLE friend struct ::engine::Creator

template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = Creator::make<T>();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    Creator::destroy(object);
    return nullptr;
}

// An owning pointer that retains for as long as it holds the object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// A vector that retains its elements (append, erase, contains, last, pop).
template <class T>
class RetainList {
public:
    RetainList() = default;
    RetainList(const RetainList& o) : items_(o.items_) { for (T* p : items_) p->retain(); }
    RetainList& operator=(const RetainList& o) {
        RetainList copy(o);
        std::swap(items_, copy.items_);
        return *this;
    }
    ~RetainList() { clear(); }

    void pushBack(T* p) { if (p) { p->retain(); items_.push_back(p); } }
    void popBack() {
        if (items_.empty()) return;
        T* p = items_.back();
        items_.pop_back();
        p->release();
    }
    // Erases the first occurrence of p and releases it; false when p is not held.
    bool eraseObject(T* p) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (*it == p) {
                items_.erase(it);
                p->release();
                return true;
            }
        }
        return false;
    }
    void eraseAt(std::size_t index) {
        T* p = items_.at(index);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        p->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* p : old) p->release();
    }
    bool contains(const T* p) const {
        for (T* q : items_) if (q == p) return true;
        return false;
    }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }
    T* at(std::size_t i) const { return items_.at(i); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

}  // namespace engine
