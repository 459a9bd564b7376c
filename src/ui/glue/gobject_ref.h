// Who frees what, in the whole ui layer: no GObject is unreferenced and no
// GLib memory freed by hand (but a list of strings, for which GLib has no
// cleanup macro). A local owns with GLib's cleanup macros
// (g_autofree, g_autoptr, g_autolist); a GObject that outlives the scope
// that made it (a member, a callback's data) is held by GObjectRef, which
// unrefs it when it goes. (Our own objects handed through a callback as its
// data are ended where the callback ends: taken back into a std::unique_ptr,
// or deleted by the destroy function given with them.)
#pragma once

#include <utility>

#include <glib-object.h>

namespace formsnare {

template <class T>
class GObjectRef {
 public:
  GObjectRef() = default;
  // Takes over a reference the caller owns.
  explicit GObjectRef(T* owned) : object_(owned) {}
  // Takes a reference of its own to an object the caller only borrows.
  static GObjectRef Share(T* borrowed) { return GObjectRef(static_cast<T*>(g_object_ref(borrowed))); }
  ~GObjectRef() { reset(); }
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectRef& operator=(GObjectRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }

  void reset(T* owned = nullptr) {
    if (object_) g_object_unref(object_);
    object_ = owned;
  }
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace formsnare
