#pragma once

#include <cstdint>
#include <typeinfo>

#include "engine/component.h"

namespace plat {

// The scene lacks a component the rules rely on: a defect of the scene description.
[[noreturn]] void MissingComponent(const char* typeName);

// What the cache asks of the current scene, so a component's header need not include it.
namespace current_scene {
std::uint64_t Generation();
bool Exists();
// The first component in tree order that `matches` accepts; a missing scene is a defect.
Component* Find(bool (*matches)(Component&));
}  // namespace current_scene

// Per-class cache of an instance lookup, refreshed when the scene changes.
template <class T>
class InstanceCache {
public:
    T& Get() {
        if (!ptr_ || generation_ != current_scene::Generation()) {
            ptr_ = Lookup();
            generation_ = current_scene::Generation();
        }
        if (!ptr_) MissingComponent(typeid(T).name());
        return *ptr_;
    }
    T* TryGet() {
        if (!ptr_ || generation_ != current_scene::Generation()) {
            ptr_ = current_scene::Exists() ? Lookup() : nullptr;
            generation_ = current_scene::Generation();
        }
        return ptr_;
    }

private:
    static T* Lookup() {
        Component* found = current_scene::Find([](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
        return static_cast<T*>(found);
    }
    T* ptr_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace plat
