#pragma once

#include "machine/slot.h"

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// A generator for tests that hands out a scripted list of numbers, so a test states exactly
// which number each draw of the machine receives, and in which order.
class ScriptedRandom
{
public:
    ScriptedRandom()
        : numbers(std::make_shared<std::deque<std::int32_t>>())
    {
    }

    std::int32_t NextRandom()
    {
        if (numbers->empty()) {
            ADD_FAILURE() << "the machine drew more numbers than the script holds";
            return 0;
        }
        const std::int32_t value = numbers->front();
        numbers->pop_front();
        return value;
    }

    void Push(std::initializer_list<std::int32_t> values)
    {
        numbers->insert(numbers->end(), values.begin(), values.end());
    }
    std::size_t Left() const { return numbers->size(); }

private:
    std::shared_ptr<std::deque<std::int32_t>> numbers;
};

using ScriptedSlot = BasicSlot<ScriptedRandom>;
