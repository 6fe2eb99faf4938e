// Sine, cosine and atan2 from plain arithmetic. The library versions may differ by an ulp
// between a build that folds a call at compile time and one that makes it at run time, and a
// single flipped byte would make `--check` fail, so every angle in the generator goes through
// these instead.
#pragma once

namespace zw::tex {

inline constexpr double kTau = 6.283185307179586476925;

// Sine of x radians, good to about 1e-9.
constexpr float sinT(float xf) {
    double x = xf;
    // Reduce to [-pi, pi], then fold into [-pi/2, pi/2] where the series converges fast.
    const double turns = x / kTau;
    const double whole = static_cast<double>(static_cast<long long>(turns >= 0 ? turns + 0.5 : turns - 0.5));
    x -= whole * kTau;
    const double half = kTau / 4;
    if (x > half) x = kTau / 2 - x;
    if (x < -half) x = -kTau / 2 - x;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 7; ++n) {
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return static_cast<float>(sum);
}

constexpr float cosT(float x) { return sinT(x + static_cast<float>(kTau / 4)); }

// atan2(y, x) in radians, good to about 1e-5: plenty for placing things on a 128-pixel image.
constexpr float atan2T(float y, float x) {
    const float ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    if (ax == 0 && ay == 0) return 0;
    const bool steep = ay > ax;
    const float t = steep ? ax / ay : ay / ax;
    const float t2 = t * t;
    float a = t * (0.9998660f + t2 * (-0.3302995f + t2 * (0.1801410f + t2 * (-0.0851330f + t2 * 0.0208351f))));
    if (steep) a = static_cast<float>(kTau / 4) - a;
    if (x < 0) a = static_cast<float>(kTau / 2) - a;
    return y < 0 ? -a : a;
}

} // namespace zw::tex
