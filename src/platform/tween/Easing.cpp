/*
 * Turns linear progress into eased progress. Evaluate settles the end points and NaN itself and
 * passes only values strictly between 0 and 1 to Curve, which picks the formula in double
 * precision. EaseName looks up the spelling in the table that runs parallel to the enum.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace platform::tween {

namespace {

constexpr double kPi = 3.14159265358979323846;

double InPow(double t, int n) { return std::pow(t, n); }
// InPow mirrored in both axes: for n = 2 and t = 0.5 it gives 1 - 0.25 = 0.75.
double OutPow(double t, int n) { return 1.0 - std::pow(1.0 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 the first half ends at 4 * 0.125 =
// 0.5, where the second begins with 1 - 1/2.
double InOutPow(double t, int n) {
    return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1.0 - std::pow(-2.0 * t + 2.0, n) / 2.0;
}

// Four parabolas that touch 1 where they join. Since n1 is d1 squared, the first reaches exactly 1
// at t = 1/d1; the second dips to 0.75 at 1.5/d1 and is back at 1 at 2/d1. The later dips reach
// 0.9375 and 0.984375.
double OutBounce(double t) {
    constexpr double n1 = 7.5625;
    constexpr double d1 = 2.75;
    if (t < 1.0 / d1) return n1 * t * t;
    if (t < 2.0 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

double Curve(Ease ease, double t) {
    constexpr double c1 = 1.70158;           // overshoot of the Back curves (about 10%)
    constexpr double c2 = c1 * 1.525;
    // One more than c1, so InBack ends at c3 - c1 = 1. On the way it goes below zero: about -0.088
    // at t = 0.5.
    constexpr double c3 = c1 + 1.0;
    constexpr double c4 = 2.0 * kPi / 3.0;   // period of the Elastic curves
    constexpr double c5 = 2.0 * kPi / 4.5;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // At t = 0 this would be 2^-10, about 0.001, and not 0; the exact ends of the Expo curves
        // come from Evaluate.
        case Ease::InExpo: return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1.0 + c3 * std::pow(t - 1.0, 3) + c1 * std::pow(t - 1.0, 2);
        case Ease::InOutBack:
            return t < 0.5 ? (std::pow(2.0 * t, 2) * ((c2 + 1.0) * 2.0 * t - c2)) / 2.0
                           : (std::pow(2.0 * t - 2.0, 2) * ((c2 + 1.0) * (t * 2.0 - 2.0) + c2) + 2.0) / 2.0;
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 for t = 1, so the curve ends at 1. With c4 one
            // swing takes 0.3 of the progress.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * c4);
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * c4) + 1.0;
        case Ease::InOutElastic:
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c5)) / 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c5)) / 2.0 + 1.0;
        case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    return t;  // a number outside the enum (a hand-edited scene) eases linearly
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The end points are exact for every curve, so an animation lands on its
    // target value bit for bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Curve(ease, t));
}

const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    // The cast to size_t below needs this check, as a negative number would become a huge index.
    if (i < 0 || i >= kEaseCount) return "?";
    return data::EnumNames<Ease>::names[static_cast<std::size_t>(i)];
}

}  // namespace platform::tween
