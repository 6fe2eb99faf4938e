#pragma once

#include <cstdint>
#include <random>

namespace zw {

// The one seedable generator. Headless runs seed it so they repeat exactly.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Uniform in [lo, hi], both ends included.
    float range(float lo, float hi) {
        const float u = static_cast<float>(static_cast<double>(gen_()) / 4294967295.0);
        return lo + (hi - lo) * u;
    }
    // Uniform in [lo, hi), hi excluded; lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        return static_cast<int>(lo + static_cast<std::int64_t>(gen_() % span));
    }
    // Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

} // namespace zw
