#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/tween/Easing.h"

using platform::tween::Ease;
using platform::tween::EaseName;
using platform::tween::Evaluate;
using platform::tween::kEaseCount;

namespace {

Ease At(int i) { return static_cast<Ease>(i); }

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(EaseName(At(i)));
        EXPECT_EQ(Evaluate(At(i), 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(At(i), 1.0f), 1.0f);
        // Outside the range the curve holds its end values; NaN reads as the start.
        EXPECT_EQ(Evaluate(At(i), -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(At(i), 3.0f), 1.0f);
        EXPECT_EQ(Evaluate(At(i), NAN), 0.0f);
    }
}

// Values at t = 0.5 (and one more point where 0.5 is degenerate), worked out
// from each family's formula by hand.
struct MidCase {
    Ease ease;
    float t;
    float expected;
};

void PrintTo(const MidCase& c, std::ostream* os) { *os << EaseName(c.ease) << "(" << c.t << ")"; }

class EasingMid : public ::testing::TestWithParam<MidCase> {};

TEST_P(EasingMid, MatchesTheFamilyFormula) {
    const MidCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
}

INSTANTIATE_TEST_SUITE_P(
    Families, EasingMid,
    ::testing::Values(MidCase{Ease::Linear, 0.25f, 0.25f},
                      MidCase{Ease::InSine, 0.5f, 0.29289322f},   // 1 - cos(pi/4)
                      MidCase{Ease::InQuad, 0.5f, 0.25f},
                      MidCase{Ease::InCubic, 0.5f, 0.125f},
                      MidCase{Ease::InQuart, 0.5f, 0.0625f},
                      MidCase{Ease::InQuint, 0.5f, 0.03125f},
                      MidCase{Ease::InExpo, 0.5f, 0.03125f},      // 2^-5
                      MidCase{Ease::InCirc, 0.5f, 0.13397460f},   // 1 - sqrt(3/4)
                      MidCase{Ease::InBack, 0.5f, -0.08769750f},  // dips below 0 first
                      MidCase{Ease::InElastic, 0.5f, -0.015625f},
                      MidCase{Ease::OutBounce, 0.5f, 0.765625f},
                      MidCase{Ease::InOutQuad, 0.25f, 0.125f},
                      MidCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      // Back and Elastic give their in-out curves a larger
                      // overshoot and another period of their own.
                      MidCase{Ease::InOutBack, 0.25f, -0.09968184f},
                      MidCase{Ease::InOutElastic, 0.25f, 0.0119694f}));

// Each family's Out curve mirrors its In curve, and (but for Back and Elastic)
// InOut is In on the first half and Out on the second, squeezed to half size.
TEST(Easing, OutAndInOutAreBuiltFromIn) {
    for (int family = 0; family < 10; ++family) {
        const Ease in = At(1 + family * 3), out = At(2 + family * 3), inOut = At(3 + family * 3);
        SCOPED_TRACE(EaseName(in));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 2e-5f);
            if (in == Ease::InBack || in == Ease::InElastic) continue;
            const float half = t < 0.5f ? Evaluate(in, 2 * t) / 2 : 0.5f + Evaluate(out, 2 * t - 1) / 2;
            EXPECT_NEAR(Evaluate(inOut, t), half, 2e-5f);
        }
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Easing, OnlyBackAndElasticLeaveTheRange) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = At(i);
        const bool overshoots = (e >= Ease::InBack && e <= Ease::InOutElastic);
        float lo = 0, hi = 1;
        for (int k = 1; k < 100; ++k) {
            const float v = Evaluate(e, k / 100.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(overshoots, lo < -1e-4f || hi > 1 + 1e-4f) << EaseName(e);
    }
}

}  // namespace
