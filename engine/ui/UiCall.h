// UiCall: one click listener wired in a scene file,
//   { "target": "@loader", "call": "LoaderControl.LoadScene", "arg": 3 }
// "call" names a registered component type and one of its reflected methods, or
// "SceneObject.setActive". "arg" is kept as text and converted when the call is made to what
// the method takes (bool, int, float or string); an empty arg calls a method without one.
#pragma once

#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h" // refTypeOf<SceneObject> for the target field

namespace zw {


struct UiCall {
    Ref<SceneObject> target;
    std::string call;
    std::string arg;

    void reflect(Reflect& r) {
        r.field("target", target);
        r.field("call", call);
        r.field("arg", arg);
    }

    // Makes the call now. False, with a line in the log naming the call, when the target is
    // gone, the type or method is unknown, or the argument does not fit the method.
    bool invoke() const;
};

} // namespace zw
