#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace dh {

// The value at fraction `p` (0 to 1) of the samples' sorted order; 0 with no samples.
inline double Percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[i];
}

} // namespace dh
