#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kalvero::bench {

// The best, the median and other percentiles of a run's figures.
struct Figures {
    std::vector<double> values;

    double best() const {
        return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    }
    double median() const {
        if (values.empty()) {
            return 0;
        }
        std::vector<double> sorted(values);
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        return sorted.size() % 2 != 0 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
    }
    // The least value that `share` (0 to 1) of the values do not exceed.
    double percentile(double share) const {
        if (values.empty()) {
            return 0;
        }
        std::vector<double> sorted(values);
        std::sort(sorted.begin(), sorted.end());
        const auto rank =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
};

}  // namespace kalvero::bench
