// The value buffers of a drawing view: sixteen arrays of doubles and an array of text buffers, all of
// one capacity, reused for every entity and grown (never shrunk) when an entity needs more.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace quadrel {

struct ValueBuffers {
    static constexpr std::size_t kInitialCapacity = 64;
    static constexpr std::size_t kTextSize = 260;
    static constexpr int kArrays = 16;

    ValueBuffers() { Reserve(kInitialCapacity); }

    // At least count + 1 elements in every array (a closed polyline's spare element included); the
    // old contents are not kept when they grow.
    void Fit(std::size_t count) {
        if (capacity < count + 1)
            Reserve(count + 1);
    }

    double* a(int index) { return arrays[index].data(); }

    std::vector<double> arrays[kArrays];
    std::vector<std::array<char, kTextSize>> texts;
    std::vector<char*> textPointers;
    // The first thirteen arrays, as queries that take them as one array of pointers want them.
    std::array<double*, 13> pointers{};
    std::size_t capacity = 0;

private:
    void Reserve(std::size_t size) {
        for (auto& array : arrays)
            array.assign(size, 0.0);
        for (std::size_t i = 0; i < pointers.size(); ++i)
            pointers[i] = arrays[i].data();
        texts.assign(size, {});
        textPointers.resize(size);
        for (std::size_t i = 0; i < size; ++i)
            textPointers[i] = texts[i].data();
        capacity = size;
    }
};

} // namespace quadrel
