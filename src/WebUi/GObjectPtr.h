// Ownership of GLib and WebKit objects through unique_ptr.
#pragma once

#include <glib-object.h>

#include <memory>

namespace WebUi {

// unique_ptr skips its deleter for a null pointer, so none of these deleters has to test for one.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
// Takes over an existing reference; it adds none of its own.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

} // namespace WebUi
