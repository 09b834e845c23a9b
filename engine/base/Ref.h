#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// Intrusive reference counting for every engine object and model object.
///
/// A new object carries one reference. Factories (`T::create`) hand that
/// reference to the autorelease pool, which releases it when it is drained at
/// the end of the frame, so an object nobody retained by then is destroyed.
/// Owners (parents of nodes, lists of the level database) retain what they keep.
class Ref {
public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  /// Adds one reference.
  void retain();
  /// Drops one reference; destroys the object when none is left.
  void release();
  /// Hands one reference to the autorelease pool; returns this.
  Ref* autorelease();

  [[nodiscard]] unsigned referenceCount() const { return referenceCount_; }

protected:
  Ref() = default;
  virtual ~Ref();

private:
  unsigned referenceCount_ = 1;
};

/// The pool of deferred releases, drained once per frame by the director.
class AutoreleasePool {
public:
  static AutoreleasePool& instance();

  void add(Ref* object);
  /// Releases every object added since the last drain, in order of addition.
  /// Objects autoreleased while draining are kept for the next drain.
  void drain();
  [[nodiscard]] std::size_t size() const { return objects_.size(); }
  [[nodiscard]] bool contains(const Ref* object) const;

private:
  std::vector<Ref*> objects_;
};

/// An owning pointer: retains what it holds, releases it when it lets go.
template <class T>
class RefPtr {
public:
  RefPtr() = default;
  RefPtr(T* object) : object_(object) { retainHeld(); }  // NOLINT(google-explicit-constructor)
  RefPtr(const RefPtr& other) : object_(other.object_) { retainHeld(); }
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~RefPtr() { releaseHeld(); }

  RefPtr& operator=(const RefPtr& other) {
    if (this != &other) reset(other.object_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      releaseHeld();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  RefPtr& operator=(T* object) {
    reset(object);
    return *this;
  }

  /// Holds `object` (retained) and releases what was held before.
  void reset(T* object = nullptr) {
    if (object != nullptr) object->retain();
    releaseHeld();
    object_ = object;
  }

  [[nodiscard]] T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const RefPtr& other) const { return object_ == other.object_; }
  bool operator==(const T* other) const { return object_ == other; }

private:
  void retainHeld() {
    if (object_ != nullptr) object_->retain();
  }
  void releaseHeld() {
    if (object_ != nullptr) object_->release();
  }

  T* object_ = nullptr;
};

/// Creates a T with `args`, runs its `init()` step and autoreleases it.
/// Returns nullptr (and destroys the object) when `init()` fails. The usual
/// body of a `create` factory.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  if (!object->init()) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
