// The live (active and enabled) components of one kind per world, kept by their onEnable and
// onDisable, so the renderer never walks the whole scene graph to find what to draw.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace zw {

class World;

template <class T>
class Registry {
public:
    static void add(World& w, T& c) {
        auto& list = lists()[&w];
        c.registryIndex_ = list.size();
        list.push_back(Ref<T>(c));
    }
    static void remove(World& w, T& c) {
        auto it = lists().find(&w);
        if (it == lists().end()) return;
        auto& list = it->second;
        const std::size_t i = c.registryIndex_;
        if (i >= list.size() || list[i].get() != &c) return;
        swapOut(list, i);
    }
    // Live components, in no particular order. Entries whose component has gone are dropped.
    static const std::vector<Ref<T>>& live(World& w) {
        auto& list = lists()[&w];
        for (std::size_t i = 0; i < list.size();) {
            if (list[i]) ++i;
            else swapOut(list, i);
        }
        return list;
    }

private:
    static void swapOut(std::vector<Ref<T>>& list, std::size_t i) {
        list[i] = list.back();
        list.pop_back();
        if (i < list.size())
            if (T* moved = list[i].get()) moved->registryIndex_ = i;
    }
    static std::unordered_map<const World*, std::vector<Ref<T>>>& lists() {
        static std::unordered_map<const World*, std::vector<Ref<T>>> m;
        return m;
    }
};

} // namespace zw
