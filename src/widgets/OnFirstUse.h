// A window made the first time the operator needs it rather than at start-up,
// and kept from then on, so the main window appears without waiting for it.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace kestrova {

template <class Window>
class OnFirstUse {
 public:
  using Make = std::function<std::unique_ptr<Window>()>;

  // `make` runs at the first use; what it refers to must outlive this holder.
  explicit OnFirstUse(Make make) : make_(std::move(make)) {}

  Window& operator*() {
    if (!made_) made_ = make_();
    return *made_;
  }
  Window* operator->() { return &**this; }

  // Null until the first use: for what matters only to a window already made.
  Window* IfMade() const { return made_.get(); }

 private:
  Make make_;
  std::unique_ptr<Window> made_;
};

}  // namespace kestrova
