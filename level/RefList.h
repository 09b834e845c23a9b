#pragma once

#include <vector>

#include "engine/base/Ref.h"

/// An ordered list of model objects that owns them: it retains each element
/// when it is appended, releases every element when it is cleared or destroyed,
/// and a copy retains every element again (and releases them when it dies).
template <class T>
using RefList = std::vector<engine::RefPtr<T>>;

/// A new T with its initial values, its first reference handed to the
/// autorelease pool: it lives on only if someone retains it before the pool is
/// drained. The model classes without a factory of their own are made this way.
template <class T>
T* newAutoreleased() {
  T* object = new T();
  object->autorelease();
  return object;
}
