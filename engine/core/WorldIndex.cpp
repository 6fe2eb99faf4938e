/*
 * Maintains the per-type component lists and per-key object lists behind the World's lookups. A
 * type's list is built by one full scan on its first request and is then edited by entered() and
 * left(). Bulk removal is deferred: leavers mark their lists stale and freed objects leave only a
 * key behind, so the later passes read flags inside the entries and need them still allocated.
 */
#include "engine/core/WorldIndex.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace zw {

bool ComponentIndex::isLive(const Component* c) { return c->enabledState_ && !c->dead_; }
bool ComponentIndex::bySeq(const Component* a, const Component* b) { return a->seq_ < b->seq_; }

const std::vector<Component*>& ComponentIndex::list(std::type_index type, Matcher matches,
                                                    const std::vector<std::unique_ptr<SceneObject>>& objects) {
    auto it = lists_.find(type);
    if (it == lists_.end()) {
        auto fresh = std::make_unique<List>(List{matches, {}, false});
        for (const auto& o : objects)
            for (const auto& c : o->components())
                if (isLive(c.get()) && matches(*c)) fresh->members.push_back(c.get());
        // The scan goes object by object: one object holding seq 1 and 9, then another holding 4,
        // gives 1, 9, 4. entered() searches by halves, so the list has to be sorted.
        std::sort(fresh->members.begin(), fresh->members.end(), bySeq);
        it = lists_.emplace(type, std::move(fresh)).first;
        // Cached answers from listsFor() lack the new list; kept, they would make entered() and
        // left() skip it.
        listsOfType_.clear();
    }
    List& l = *it->second;
    if (l.stale) pruneList(l);
    return l.members;
}

const std::vector<ComponentIndex::List*>& ComponentIndex::listsFor(const Component& c) {
    const std::type_info* type = &typeid(c);
    auto it = listsOfType_.find(type);
    if (it != listsOfType_.end()) return it->second;
    // A type that matches no list caches an empty vector, so the matchers don't run again for it.
    std::vector<List*>& out = listsOfType_[type];
    for (auto& [_, l] : lists_)
        if (l->matches(c)) out.push_back(l.get());
    return out;
}

void ComponentIndex::entered(Component& c) {
    if (lists_.empty()) return;
    for (List* l : listsFor(c)) {
        // A component that left and came back before a prune is still listed.
        auto at = std::lower_bound(l->members.begin(), l->members.end(), &c, bySeq);
        if (at == l->members.end() || *at != &c) l->members.insert(at, &c);
    }
}

void ComponentIndex::left(const Component& c) {
    if (lists_.empty()) return;
    for (List* l : listsFor(c)) l->stale = true;
}

void ComponentIndex::pruneList(List& l) {
    std::erase_if(l.members, [](const Component* c) { return !isLive(c); });
    l.stale = false;
}

void ComponentIndex::prune() {
    for (auto& [_, l] : lists_)
        if (l->stale) pruneList(*l);
}

void ObjectIndex::remove(const std::string& key, const SceneObject& o) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return;
    std::erase(it->second, &o);
    // Dropping the empty list lets find() answer null.
    if (it->second.empty()) lists_.erase(it);
}

const std::vector<SceneObject*>* ObjectIndex::find(std::string_view key) const {
    auto it = lists_.find(std::string(key));
    return it == lists_.end() ? nullptr : &it->second;
}

void ObjectIndex::pruneFreed() {
    // noteFreed() merges only neighbouring repeats: a, b, a arrives as three keys and leaves here
    // as two.
    std::sort(freedKeys_.begin(), freedKeys_.end());
    freedKeys_.erase(std::unique(freedKeys_.begin(), freedKeys_.end()), freedKeys_.end());
    for (const std::string& key : freedKeys_) {
        auto it = lists_.find(key);
        if (it == lists_.end()) continue;
        std::erase_if(it->second, [](const SceneObject* o) { return o->freed_; });
        if (it->second.empty()) lists_.erase(it);
    }
    freedKeys_.clear();
}

} // namespace zw
