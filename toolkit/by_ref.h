// By-reference arguments of the text programs' routines.
//
// The routines are procedures whose arguments the callee may change: a routine that clamps a row
// or cuts a text changes the caller's variable, while a literal argument is a copy and is not
// affected. `Ref<T>` carries that convention in one type: built from a variable of exactly type T
// it refers to it; built from a literal or a value of another type it holds a private copy.
// A variable of another type (an `int` where `int16_t` is expected) is refused at compile time,
// so a write-back can never be lost silently.
#pragma once

#include <type_traits>
#include <utility>

template <class T>
class Ref {
 public:
  Ref(T& variable) : target_(&variable) {}  // NOLINT(google-explicit-constructor)
  Ref(const T& value) : copy_(value), target_(&copy_) {}  // NOLINT
  Ref(T&& value) : copy_(std::move(value)), target_(&copy_) {}  // NOLINT
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && std::is_constructible_v<T, const U&>)
  Ref(const U& value) : copy_(value), target_(&copy_) {}  // NOLINT
  // A variable of another type would silently lose the write-back.
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_const_v<U>)
  Ref(U& variable) = delete;

  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  T& get() const { return *target_; }
  operator T&() const { return *target_; }  // NOLINT(google-explicit-constructor)
  T& operator*() const { return *target_; }
  T* operator->() const { return target_; }
  Ref& operator=(const T& value) {
    *target_ = value;
    return *this;
  }

 private:
  T copy_{};
  T* target_;
};
