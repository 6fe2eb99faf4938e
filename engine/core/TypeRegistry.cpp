/*
 * Keeps one process-wide table of component types and one list of static state blocks, where
 * registering a name again replaces what it held.
 */
#include "engine/core/TypeRegistry.h"

namespace zw {

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::addType(TypeInfo info) {
    // Copied out first, because the move below empties info.name.
    std::string key = info.name;
    types_[key] = std::move(info);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::typeNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : types_) out.push_back(k);
    return out;
}

void TypeRegistry::addStatics(const std::string& name, std::function<void(Reflect&)> reflectFn) {
    // A replaced block keeps its place in the list.
    for (auto& [n, f] : statics_)
        if (n == name) {
            f = std::move(reflectFn);
            return;
        }
    statics_.emplace_back(name, std::move(reflectFn));
}

} // namespace zw
