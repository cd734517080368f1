/*
 * Folds a world's object tree into one 64-bit number. WorldHash feeds the root count and then each
 * root to HashObject, which goes depth first through the children, all into one shared Hasher.
 * Each step builds on the last, so the order of fields, roots and siblings is part of the result.
 */
#include "frontend/headless/WorldHash.h"

#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "platform/scene/World.h"

namespace frontend {
namespace {

// FNV-1a: simple, stable across platforms and good enough to tell runs apart.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    void U32(std::uint32_t v) { Bytes(&v, sizeof v); }
    void Float(float f) {
        if (f == 0.0f) f = 0.0f;  // -0 and +0 are the same place
        // Hashes the exact bits with no tolerance, so even a last-digit drift in a coordinate
        // changes the result.
        U32(std::bit_cast<std::uint32_t>(f));
    }
    void Text(const std::string& s) {
        // The length goes first so neighbouring strings cannot run together: "ab" then "c" differs
        // from "a" then "bc".
        U32(static_cast<std::uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void HashObject(Hasher& h, const platform::GameObject& o, int depth) {
    h.U32(static_cast<std::uint32_t>(depth));
    h.Text(o.name);
    h.U32(o.activeSelf() ? 1u : 0u);
    const auto& t = o.transform();
    const auto& p = t.localPosition();
    const auto& q = t.localRotation();
    const auto& s = t.localScale();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z}) h.Float(f);
    h.U32(static_cast<std::uint32_t>(t.childCount()));
    for (const platform::Transform* child : t.children())
        HashObject(h, child->gameObject(), depth + 1);
}

}  // namespace

std::uint64_t WorldHash(const platform::World& world) {
    Hasher h;
    h.U32(static_cast<std::uint32_t>(world.roots().size()));
    for (const platform::GameObject* root : world.roots()) HashObject(h, *root, 0);
    return h.value();
}

std::string WorldHashText(const platform::World& world) {
    return fmt::format("{:016x}", WorldHash(world));
}

}  // namespace frontend
