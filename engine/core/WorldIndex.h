// The World's lookup lists, kept up to date as objects and components come and go, so a lookup
// by type, name or tag never walks the scene:
//   ComponentIndex  live (active and enabled) components of a type, in creation order
//   ObjectIndex     live objects by a key (their name, their tag), in the order they got it
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zw {

class Component;
class SceneObject;

class ComponentIndex {
public:
    using Matcher = bool (*)(const Component&);

    // The live components `matches` accepts (a type and the types derived from it). The first
    // call for a type builds its list from `objects`; from then on it is kept.
    const std::vector<Component*>& list(std::type_index type, Matcher matches,
                                        const std::vector<std::unique_ptr<SceneObject>>& objects);
    // The component is about to run onEnable / has stopped being live (disabled, switched off,
    // destroyed). Leaving only marks the lists; prune() or the next look at one takes it out.
    void entered(Component& c);
    void left(const Component& c);
    // Drops every entry that left; the World calls it before it frees components.
    void prune();

private:
    struct List {
        Matcher matches;
        std::vector<Component*> members; // by creation order; may hold leavers until pruned
        bool stale = false;
    };
    static bool isLive(const Component* c);
    static bool bySeq(const Component* a, const Component* b);
    static void pruneList(List& l);
    const std::vector<List*>& listsFor(const Component& c);

    std::unordered_map<std::type_index, std::unique_ptr<List>> lists_;
    // Which lists a component of a given dynamic type belongs to (rebuilt when a list is added).
    // Keyed by the type_info's address, not its name: every component that wakes is looked up
    // here, and hashing a mangled name each time cost more than the rest of the wake. (Should a
    // type have two type_info objects, it simply gets two entries, each worked out alike.)
    std::unordered_map<const std::type_info*, std::vector<List*>> listsOfType_;
};

class ObjectIndex {
public:
    void add(const std::string& key, SceneObject& o) { lists_[key].push_back(&o); }
    void remove(const std::string& key, const SceneObject& o);
    // Every object filed under `key` (active or not), or null when there is none.
    const std::vector<SceneObject*>* find(std::string_view key) const;
    // The object under `key` was freed: the next pruneFreed() takes it out, so freeing n
    // objects costs one pass over each list they were in.
    void noteFreed(const std::string& key) {
        // Freed objects come in runs of one key (a scene's untagged objects, a row of crates).
        if (freedKeys_.empty() || freedKeys_.back() != key) freedKeys_.push_back(key);
    }
    void pruneFreed();

private:
    std::unordered_map<std::string, std::vector<SceneObject*>> lists_;
    std::vector<std::string> freedKeys_;
};

// A read-only view of a ComponentIndex list as T pointers. Copy it into a vector first when the
// loop may switch components of this type on or off.
template <class T>
class LiveComponents {
public:
    explicit LiveComponents(const std::vector<Component*>& items) : items_(&items) {}

    class iterator {
    public:
        explicit iterator(std::vector<Component*>::const_iterator at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(*at_); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        std::vector<Component*>::const_iterator at_;
    };

    iterator begin() const { return iterator(items_->begin()); }
    iterator end() const { return iterator(items_->end()); }
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>((*items_)[i]); }
    T* front() const { return static_cast<T*>(items_->front()); }

private:
    const std::vector<Component*>* items_;
};

} // namespace zw
