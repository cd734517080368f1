#pragma once
// A set of the numbered layers 0..31, one bit a layer. Queries take one to
// say which layers they may hit; components keep one as a designer field.
#include <cstdint>
#include <initializer_list>

#include "platform/data/FieldCodec.h"

namespace platform {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(value) >> layer) & 1u;
    }

    // The mask of the given layer numbers; numbers outside 0..31 are left out.
    static constexpr int GetMask(std::initializer_list<int> layers) {
        std::uint32_t bits = 0;
        for (int l : layers)
            if (l >= 0 && l < 32) bits |= 1u << l;
        return static_cast<int>(bits);
    }
    static constexpr int Everything() { return -1; }
    static constexpr int Nothing() { return 0; }
};

// Layer 2 is the one that rays skip unless a mask names it.
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

}  // namespace platform

namespace platform::data {

// In files: a whole number (the bits), a list of layer numbers [0, 8], or
// "Everything" / "Nothing".
template <>
struct FieldCodec<LayerMask> {
    static void Read(const Json& j, LayerMask& m, ReadContext&);
    static Json Write(const LayerMask& m) { return m.value; }
    static void Remap(LayerMask&, const RefRemap&) {}
};

}  // namespace platform::data
