#pragma once
#include <chrono>

namespace engine {

// Adds the time spent in a stretch of code to a running total, for the benchmarks that ask what one
// system costs a frame. Off by default: then a scope costs one test of a flag.
//
//     static inline double cost = 0.0;   // milliseconds
//     void Update() { CostMeter meter(cost); ... }
class CostMeter {
public:
    static inline bool enabled = false;

    explicit CostMeter(double& totalMs) : total_(enabled ? &totalMs : nullptr) {
        if (total_) start_ = std::chrono::steady_clock::now();
    }
    ~CostMeter() {
        if (total_)
            *total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    CostMeter(const CostMeter&) = delete;
    CostMeter& operator=(const CostMeter&) = delete;

private:
    double* total_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
