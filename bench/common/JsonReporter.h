// Console output as usual, plus one JSON line per benchmark ({"figure": name, "ns": time per
// iteration}) so scripts can pick the figures up, and named ratios between two benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zwbench {

class JsonLinesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const double ns = r.GetAdjustedRealTime() * toNs(r.time_unit);
            ns_[r.benchmark_name()] = ns;
            std::printf("{\"figure\": \"%s\", \"ns\": %.0f}\n", r.benchmark_name().c_str(), ns);
        }
    }
    // Prints {"figure": label, "ratio": a / b} when both ran.
    void ratio(const std::string& label, const std::string& a, const std::string& b) const {
        auto ia = ns_.find(a), ib = ns_.find(b);
        if (ia == ns_.end() || ib == ns_.end() || ib->second <= 0) return;
        std::printf("{\"figure\": \"%s\", \"ratio\": %.2f}\n", label.c_str(), ia->second / ib->second);
    }

private:
    static double toNs(benchmark::TimeUnit u) {
        switch (u) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
    std::map<std::string, double> ns_;
};

} // namespace zwbench
