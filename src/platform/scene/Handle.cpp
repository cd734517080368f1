/*
 * Holds the table behind every Ref. A Handled takes a slot when constructed and frees it when
 * destroyed, while ResolveHandle turns an index and generation back into a pointer, or null when
 * the target is gone.
 */
#include "platform/scene/Handle.h"

#include <vector>

#include "platform/util/Demangle.h"

namespace platform {
namespace {

struct Slot {
    Handled* target = nullptr;
    std::uint32_t generation = 1;
};

// Objects are created and destroyed on the main thread only; the table needs no lock.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<std::uint32_t> freeList;

    HandleId Acquire(Handled* target) {
        std::uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].target = target;
        return HandleId{index, slots[index].generation};
    }

    void Release(HandleId id) {
        Slot& slot = slots[id.index];
        slot.target = nullptr;
        // Makes old handles stale before the slot is reused: after slot 5 at generation 1 is
        // released, {5, 1} no longer matches, and the next owner gets {5, 2}.
        ++slot.generation;
        freeList.push_back(id.index);
    }
};

HandleTable& Table() {
    // Built on first use, so a Handled constructed during static initialisation already finds its
    // table.
    static HandleTable table;
    return table;
}

}  // namespace

Handled::Handled() : id_(Table().Acquire(this)) {}

Handled::~Handled() { Table().Release(id_); }

namespace detail {

Handled* ResolveHandle(HandleId id) {
    if (id.index == 0) return nullptr;
    auto& slots = Table().slots;
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
}

void ThrowNullReference(const char* typeName) {
    throw NullReference("null or destroyed reference to " + util::Demangle(typeName));
}

}  // namespace detail
}  // namespace platform
