// A line reader over bytes in memory, refilled in small pieces so that
// line endings fall across refills: for the fuzz targets and the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "eqfile/line_reader.h"

inline vektoria::LineReader MemoryReader(std::string bytes, size_t refill,
                                         uint64_t budget = UINT64_MAX) {
    auto pos = std::make_shared<size_t>(0);
    auto data = std::make_shared<std::string>(std::move(bytes));
    return vektoria::LineReader(
        [data, pos](char* buffer, size_t capacity) {
            const size_t n = std::min(capacity, data->size() - *pos);
            std::memcpy(buffer, data->data() + *pos, n);
            *pos += n;
            return n;
        },
        refill, budget);
}
