#pragma once
// In a guarded procedure a failed statement leaves unset what it was to set, and every later
// statement that uses it fails in turn, each with its own report.

#include <memory>
#include <stdexcept>

namespace tessolvane::insertion {

template <typename T>
T& need(T* object)
{
    if (!object)
        throw std::runtime_error("Object variable not set");
    return *object;
}

template <typename T>
T& need(const std::unique_ptr<T>& object)
{
    return need(object.get());
}

} // namespace tessolvane::insertion
