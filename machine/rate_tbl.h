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
        const int n = static_cast<int>(this->size());
        // Scanning in order, every range below the current one ended at or before r, so the
        // lower bound (running <= r) holds for each entry reached while r is not negative.
        if (r < 0)
            return n;
        T upper = 0;
        for (int i = 0; i < n; ++i) {
            upper += weights[i];
            if (r < upper)
                return i;
        }
        return n;
    }
};
