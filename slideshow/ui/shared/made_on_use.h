// A part of a window that is made the first time it is used rather than with the window: the
// main window's file and colour dialogs cost more to make than everything its first paint needs,
// and most runs never open them. Used like the pointer it stands for.
#pragma once

#include <functional>
#include <utility>

template <class T>
class MadeOnUse {
 public:
  // The maker runs once, on the user-interface thread, at the first use.
  void SetMaker(std::function<T*()> maker) { maker_ = std::move(maker); }
  T* get() const {
    if (made_ == nullptr && maker_) made_ = maker_();
    return made_;
  }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }
  // The part when it has been made; null before, without making it.
  T* IfMade() const { return made_; }
  // A part made elsewhere (or none) stands in for the one the maker would make.
  MadeOnUse& operator=(T* made) {
    made_ = made;
    return *this;
  }
  // Lets go of the maker and of the part (whose owner deletes it), as when it was never set.
  void Forget() {
    maker_ = nullptr;
    made_ = nullptr;
  }

 private:
  std::function<T*()> maker_;
  mutable T* made_ = nullptr;
};
