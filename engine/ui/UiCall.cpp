/*
 * Resolves a wired call from text to a method on a live object. invoke() splits the name, finds
 * the type and method in the global registry, finds the component on the target, then offers the
 * argument in one reading after another until the method accepts one. Each failure logs its own
 * message and returns false.
 */
#include "engine/ui/UiCall.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace zw {

namespace {

bool parseInt(const std::string& s, std::int32_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The whole string must be consumed: "3.5" stops at the dot, so it is no int and is left to
    // the float reading.
    return ec == std::errc() && p == end;
}

bool parseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// The readings of the arg text, most specific first; the first one the method accepts wins.
std::vector<MethodArg> readingsOf(const std::string& arg) {
    // "3" gives int 3, float 3 and the string "3"; "true" gives a bool and a string; an empty arg
    // gives no value, then the empty string.
    std::vector<MethodArg> out;
    if (arg.empty()) out.emplace_back(std::monostate{});
    if (arg == "true" || arg == "false") out.emplace_back(arg == "true");
    std::int32_t whole = 0;
    if (parseInt(arg, whole)) out.emplace_back(whole);
    float number = 0;
    if (!arg.empty() && parseFloat(arg, number)) out.emplace_back(number);
    out.emplace_back(arg);
    return out;
}

} // namespace

bool UiCall::invoke() const {
    SceneObject* obj = target.get();
    if (!obj) {
        log("UI call '" + call + "': its target is missing");
        return false;
    }
    const std::size_t dot = call.find('.');
    // Rejects "open", ".open" and "Type.", so both names are non-empty below.
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
        log("UI call '" + call + "' on '" + obj->name() + "': expected Type.method");
        return false;
    }
    const std::string typeName = call.substr(0, dot);
    const std::string methodName = call.substr(dot + 1);

    // Handled before the registry lookup, since the target is the object itself and not one of its
    // components. Unlike readingsOf, this also takes "1" and "0" as bools.
    if (typeName == "SceneObject") {
        if (methodName == "setActive") {
            const bool active = arg == "true" || arg == "1";
            if (!active && arg != "false" && arg != "0") {
                log("UI call '" + call + "' on '" + obj->name() + "': argument '" + arg + "' is not a bool");
                return false;
            }
            obj->setActive(active);
            return true;
        }
        log("UI call '" + call + "': SceneObject has no wirable method '" + methodName + "'");
        return false;
    }

    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type) {
        log("UI call '" + call + "': no component type '" + typeName + "'");
        return false;
    }
    auto method = type->methods.find(methodName);
    if (method == type->methods.end()) {
        log("UI call '" + call + "': " + typeName + " has no wirable method '" + methodName + "'");
        return false;
    }
    Component* component = nullptr;
    // If the object has several components of this type, the first one gets the call.
    for (const auto& c : obj->components())
        if (typeName == c->typeName()) {
            component = c.get();
            break;
        }
    if (!component) {
        log("UI call '" + call + "': '" + obj->name() + "' has no " + typeName);
        return false;
    }
    // False means the reading was refused and the next is tried, so a method entry must not act
    // before it refuses.
    for (const MethodArg& a : readingsOf(arg))
        if (method->second(*component, a)) return true;
    log("UI call '" + call + "' on '" + obj->name() + "': argument '" + arg + "' does not fit the method");
    return false;
}

} // namespace zw
