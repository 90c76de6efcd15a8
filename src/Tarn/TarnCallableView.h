// A callable passed down for the time of one call. std::function copies a lambda that captures
// more than two words onto the heap; the node and object readers pass one per node and object.
#pragma once

#include <type_traits>

namespace Tarn {

class CallableView
{
public:
    /// Refers to the callable, which must outlive the view (a lambda written at the call does).
    template <typename Callable,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, CallableView>>>
    CallableView(Callable&& callable) // implicit, as std::function's is
        : target(const_cast<void*>(static_cast<const void*>(&callable))), call(&Call<std::remove_reference_t<Callable>>)
    {
    }

    void operator()() const { call(target); }

private:
    template <typename Callable>
    static void Call(void* callable)
    {
        (*static_cast<Callable*>(callable))();
    }

    void* target;
    void (*call)(void*);
};

} // namespace Tarn
