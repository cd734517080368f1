/*
 * Reads a layer mask from JSON in one of three forms: a whole number, one of two words, or a list
 * of layer numbers. The mask is assigned only after the input has passed its checks, so a
 * ReadError leaves the old value in place.
 */
#include "platform/physics/LayerMask.h"

#include <string>

namespace platform::data {

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& m, ReadContext&) {
    if (j.is_number_integer()) {
        const auto n = NumberAs<long long>(j);
        // Written as signed (-1 for every layer) or as the unsigned 32 bits.
        if (!n || *n < -2147483648LL || *n > 4294967295LL)
            throw ReadError("a layer mask has 32 bits; " + j.dump() + " does not fit");
        const long long bits = *n;
        // Going through 32 unsigned bits brings both spellings together: 4294967295 and -1 both
        // end as -1.
        m.value = static_cast<int>(static_cast<std::uint32_t>(bits));
        return;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Everything")
            m.value = LayerMask::Everything();
        else if (s == "Nothing")
            m.value = LayerMask::Nothing();
        else
            throw ReadError("unknown layer mask '" + s +
                            "' (use a number, a list of layers, "
                            "\"Everything\" or \"Nothing\")");
        return;
    }
    if (j.is_array()) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number_integer())
                throw ReadError("item " + std::to_string(i) + ": expected a layer number, got " +
                                JsonKind(j[i]));
            const long long layer = j[i].get<long long>();
            if (layer < 0 || layer > 31)
                throw ReadError("item " + std::to_string(i) + ": layer " + std::to_string(layer) +
                                " is outside 0..31");
            // The list [0, 8] gives 1 + 256 = 257, and a repeated layer changes nothing. The
            // unsigned 1 lets layer 31 use the top bit.
            bits |= 1u << layer;
        }
        m.value = static_cast<int>(bits);
        return;
    }
    throw ReadError(std::string("expected a layer mask (a number or a list of layers), got ") +
                    JsonKind(j));
}

}  // namespace platform::data
