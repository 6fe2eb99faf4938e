// A test component with one wirable method per argument kind.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace zwtest {

// Keeps the last value handed to each setter, while Count tallies its calls, so a test can read
// back what a wired event passed. Starting level and speed at -1 tells "never called" from a call
// with zero. reflect() registers each method under its name.
class Receiver : public zw::Component {
    ZW_COMPONENT(Receiver)
public:
    int count = 0;
    std::int32_t level = -1;
    float speed = -1;
    std::string name;
    bool flag = false;

    void Count() { ++count; }
    void SetLevel(std::int32_t v) { level = v; }
    void SetSpeed(float v) { speed = v; }
    void SetName(const std::string& v) { name = v; }
    void SetFlag(bool v) { flag = v; }
    void reflect(zw::Reflect& r) override {
        r.method("Count", &Receiver::Count);
        r.method("SetLevel", &Receiver::SetLevel);
        r.method("SetSpeed", &Receiver::SetSpeed);
        r.method("SetName", &Receiver::SetName);
        r.method("SetFlag", &Receiver::SetFlag);
    }
};

} // namespace zwtest
