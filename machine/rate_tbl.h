#pragma once

#include <cstddef>
#include <vector>

// An ordered list of lottery weights. Pick(r) returns the index whose half-open range
// [running, running + weight) holds r, or the number of entries when none does.
template <class T>
class Rate_TBL : public std::vector<T>
{
public:
    using std::vector<T>::vector;

    int Pick(T r) const
    {
        const T* weights = this->data();
        const std::size_t n = this->size();
        T running = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const T upper = running + weights[i];
            if (running <= r && r < upper)
                return static_cast<int>(i);
            running = upper;
        }
        return static_cast<int>(n);
    }
};
