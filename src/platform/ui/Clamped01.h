#pragma once
// A float that always stays in 0..1: opacities and fill amounts. Writing 1.3
// stores 1 and writing NaN stores 0, so a fade that overshoots by one frame's
// step lands exactly on its end value and the next comparison sees it.
#include <algorithm>
#include <cmath>

#include "platform/data/FieldCodec.h"

namespace platform::ui {

class Clamped01 {
public:
    constexpr Clamped01() = default;
    Clamped01(float v) : v_(Clamp(v)) {}  // NOLINT: reads and writes like a float

    operator float() const { return v_; }
    float value() const { return v_; }

    Clamped01& operator=(float v) {
        v_ = Clamp(v);
        return *this;
    }
    Clamped01& operator+=(float d) { return *this = v_ + d; }
    Clamped01& operator-=(float d) { return *this = v_ - d; }
    Clamped01& operator*=(float f) { return *this = v_ * f; }

    static float Clamp(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

private:
    float v_ = 1.0f;
};

}  // namespace platform::ui

namespace platform::data {

// Read like any number; values outside 0..1 are clamped, as at run time.
template <>
struct FieldCodec<ui::Clamped01> {
    static void Read(const Json& j, ui::Clamped01& v, ReadContext&) {
        if (!j.is_number()) throw ReadError(std::string("expected a number 0..1, got ") + JsonKind(j));
        v = j.get<float>();
    }
    static Json Write(const ui::Clamped01& v) { return v.value(); }
    static void Remap(ui::Clamped01&, const RefRemap&) {}
};

}  // namespace platform::data
