#pragma once

#include <memory>
#include <utility>

namespace kalvero::platform {

// Makes a Qt object whose first constructor argument is its parent, which owns
// it from then on (Qt deletes children with their parent). Returns the object.
template <class Object, class Parent, class... Args>
Object* makeChild(Parent* parent, Args&&... args) {
    return std::make_unique<Object>(parent, std::forward<Args>(args)...).release();
}

}  // namespace kalvero::platform
