/*
 * Turns the frame's mouse and touch state into calls on PointerHandler components, and answers
 * what lies under a screen point. PointerEvents feeds Begin, Move and End, which keep one record
 * per pointer id holding the handler that took the press. Begin picks that handler through
 * HandlerAt, which walks up from the top graphic found by RaycastAll, and Move and End reuse it.
 * An expanded dropdown short-circuits both the hit test and the dispatch. Canvases, selectables
 * and the open dropdown are held as Refs that can go empty, so they are checked or pruned before
 * use.
 */
#include "platform/ui/UIEvents.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TouchField.h"

namespace platform::ui {

namespace {

struct Hit {
    Graphic* graphic;
    int order;
    // Place in the walk over the canvases; a later graphic is drawn over an earlier one, so the
    // higher number wins a tie in order.
    std::size_t sequence;
};

// Groups on one object: whether raycasts still pass, given the state above.
bool GroupsBlock(const GameObject& object, bool above) {
    // True lets raycasts hit. The resets run in a pass of their own so that component order cannot
    // matter: with above false, a group that stops raycasts followed by one that ignores its
    // parents gives true, then false. In a single pass the second group would undo the first.
    bool blocks = above;
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) blocks = true;
    }
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>())
        if (g->enabled()) blocks = blocks && g->blocksRaycasts;
    return blocks;
}

void Collect(const GameObject& object, const UIFrame& parentFrame, int order, bool blocks, bool isRoot,
             const Vec2& screen, std::vector<Hit>& hits, std::size_t& sequence) {
    if (!object.activeSelf()) return;
    UIFrame frame = parentFrame;
    // For a root canvas the caller has already checked that it is enabled and supplied its frame
    // and order.
    if (!isRoot) {
        if (const Canvas* nested = object.GetComponent<Canvas>()) {
            if (!nested->enabled()) return;  // a switched-off canvas hides its subtree
            // order is passed by value, so the override reaches this object and its subtree but
            // not its siblings.
            if (nested->overrideSorting) order = nested->sortingOrder;
        }
        if (const RectTransform* rt = object.GetComponent<RectTransform>())
            frame = ChildFrame(parentFrame, *rt, object.transform().localScale());
    }
    blocks = GroupsBlock(object, blocks);
    // Only this object's graphics are skipped. The children are still visited, because a group
    // further down may ignore its parents and let raycasts in again.
    if (blocks) {
        for (Graphic* g : object.GetComponents<Graphic>()) {
            if (!g->enabled() || !g->raycastTarget) continue;
            const Rect r = frame.ScreenRect();
            if (r.width > 0 && r.height > 0 && r.Contains(screen)) hits.push_back({g, order, sequence});
            // Counted for targets the point misses too; only the relative order matters, so gaps
            // do no harm.
            ++sequence;
        }
    }
    for (Transform* child : object.transform().children())
        Collect(child->gameObject(), frame, order, blocks, false, screen, hits, sequence);
}

// Sibling indices from the root down, for hierarchy order.
std::vector<int> HierarchyPath(const GameObject& object) {
    std::vector<int> path;
    for (const Transform* t = &object.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

template <class F>
void Send(Component* target, const char* what, F&& f) {
    // A null, disabled or inactive target is skipped quietly, so callers can pass a press whose
    // component has since gone.
    if (!target || !target->isActiveAndEnabled()) return;
    auto* handler = dynamic_cast<PointerHandler*>(target);
    if (!handler) return;
    // An exception is logged and stops here, so one failing handler does not keep the other
    // pointers from being dispatched.
    try {
        f(*handler);
    } catch (const std::exception& e) {
        log::Error("{} on '{}' failed in {}: {}", target->typeName(), target->gameObject().name, what, e.what());
    } catch (...) {
        log::Error("{} on '{}' failed in {}", target->typeName(), target->gameObject().name, what);
    }
}

}  // namespace

// ---- hit test -----------------------------------------------------------------

std::vector<Canvas*> UIEvents::OrderedCanvases() const {
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        roots.emplace_back(HierarchyPath(c->gameObject()), c);
    }
    // Paths compare index by index and a prefix sorts first: {0, 2} comes before {0, 2, 1}, which
    // comes before {1}.
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& r : roots) out.push_back(r.second);
    return out;
}

std::vector<Graphic*> UIEvents::RaycastAll(const Vec2& screen) const {
    std::vector<Hit> hits;
    // One counter runs through all the canvases, so at equal sorting order a graphic on a later
    // canvas beats one on an earlier canvas.
    std::size_t sequence = 0;
    for (Canvas* canvas : OrderedCanvases()) {
        // Groups above a root canvas still count.
        bool blocks = true;
        if (const Transform* parent = canvas->transform().parent())
            blocks = CanvasGroup::Effective(parent->gameObject()).blocksRaycasts;
        Collect(canvas->gameObject(), CanvasFrame(*canvas), canvas->sortingOrder, blocks, true, screen, hits,
                sequence);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Order decides first: order 1, sequence 2 comes before order 0, sequence 5.
        return a.order != b.order ? a.order > b.order : a.sequence > b.sequence;
    });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.graphic);
    return out;
}

Graphic* UIEvents::Raycast(const Vec2& screen) const {
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

bool UIEvents::IsPointerOverUI(const Vec2& screen) const {
    return openDropdown() != nullptr || Raycast(screen) != nullptr;
}

bool UIEvents::IsPointerOverGameObject(int pointerId) const {
    const input::Input* in = world_ ? world_->GetSubsystem<input::Input>() : nullptr;
    if (!in) return false;
    if (pointerId == kMousePointerId) return in->mousePresent() && IsPointerOverUI(in->mousePosition());
    for (const input::Touch& t : in->touches())
        if (t.fingerId == pointerId) return IsPointerOverUI(t.position);
    return false;
}

Component* UIEvents::HandlerAt(const Vec2& screen) const {
    if (Dropdown* open = openDropdown()) return open;
    // Only the topmost graphic is considered. If neither it nor an ancestor has a handler the
    // result is null, and the press does not fall through to a graphic behind.
    Graphic* top = Raycast(screen);
    if (!top) return nullptr;
    for (const Transform* t = &top->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->enabled() && !c->destroyPending() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

// ---- dispatch -----------------------------------------------------------------

UIEvents::PointerRecord* UIEvents::Find(int id) {
    for (PointerRecord& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void UIEvents::Begin(int id, const Vec2& position) {
    // A second down for an id still held cancels the first, which keeps ids unique in pointers_.
    if (Find(id)) End(id, position, /*cancelled=*/true);
    PointerRecord rec;
    rec.id = id;
    rec.position = rec.pressPosition = position;
    if (Dropdown* open = openDropdown()) {
        rec.press = open;
        rec.toList = true;
    } else if (Component* handler = HandlerAt(position)) {
        rec.press = handler;
        const PointerEventData e{id, position, Vec2(0), position};
        Send(handler, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
    }
    // Recorded even when nothing was hit. The empty press means that sliding onto a button and
    // letting go there does not click it.
    pointers_.push_back(rec);
}

void UIEvents::Move(int id, const Vec2& position) {
    PointerRecord* rec = Find(id);
    if (!rec) return;
    const Vec2 delta = position - rec->position;
    rec->position = position;
    // The position is stored before this test, so the next delta is measured from here even when
    // no OnDrag goes out.
    if (delta == Vec2(0) || rec->toList) return;
    const PointerEventData e{id, position, delta, rec->pressPosition};
    Send(rec->press.get(), "OnDrag", [&](PointerHandler& h) { h.OnDrag(e); });
}

void UIEvents::End(int id, const Vec2& position, bool cancelled) {
    PointerRecord* found = Find(id);
    if (!found) return;
    // Copied and erased before any handler runs: erasing invalidates the pointer from Find, and a
    // handler then finds this pointer already released.
    PointerRecord rec = *found;
    pointers_.erase(pointers_.begin() + (found - pointers_.data()));
    Component* handler = rec.press.get();
    if (rec.toList) {
        auto* dropdown = dynamic_cast<Dropdown*>(handler);
        // A press that began on an open list reaches it only here, on release; a cancelled one
        // does nothing.
        if (dropdown && !cancelled && dropdown->isActiveAndEnabled()) dropdown->OnListClick(position);
        return;
    }
    const PointerEventData e{id, position, position - rec.position, rec.pressPosition};
    Send(handler, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
    // The hit test runs after OnPointerUp, so a handler that hides or disables itself there gets
    // no click.
    if (!cancelled && handler && HandlerAt(position) == handler)
        Send(handler, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(e); });
}

void UIEvents::PointerEvents(World& world) {
    world_ = &world;
    // Last frame's drags are over; the fields still held get this frame's below.
    for (const Ref<TouchField>& f : trackedFields_)
        if (TouchField* field = f.get()) field->TouchDist = Vec2(0);
    // A TouchDist left standing would go on turning the player's camera after the finger had
    // lifted.
    trackedFields_.clear();

    if (const input::Input* in = world.GetSubsystem<input::Input>()) {
        if (in->mousePresent()) {
            const Vec2 pos = in->mousePosition();
            if (in->GetMouseButtonDown(0)) Begin(kMousePointerId, pos);
            else if (in->GetMouseButton(0)) Move(kMousePointerId, pos);
            // Tested apart from the down, so a press and release within one frame still gives
            // down, up and click.
            if (in->GetMouseButtonUp(0)) End(kMousePointerId, pos, false);
        }
        // Copied: a handler may push input or reload the scene.
        const std::vector<input::Touch> touches = in->touches();
        for (const input::Touch& t : touches) {
            switch (t.phase) {
                case input::TouchPhase::Began: Begin(t.fingerId, t.position); break;
                case input::TouchPhase::Moved: Move(t.fingerId, t.position); break;
                case input::TouchPhase::Stationary: break;
                case input::TouchPhase::Ended: End(t.fingerId, t.position, false); break;
                case input::TouchPhase::Canceled: End(t.fingerId, t.position, true); break;
            }
        }
        // Pointers that vanished without an up (input cleared) are cancelled.
        std::vector<int> gone;
        // Ids are gathered first because End erases from pointers_, which would break this loop.
        for (const PointerRecord& p : pointers_) {
            bool present = p.id == kMousePointerId ? in->GetMouseButton(0) : false;
            for (const input::Touch& t : touches) present = present || t.fingerId == p.id;
            if (!present) gone.push_back(p.id);
        }
        for (int id : gone)
            if (const PointerRecord* p = Find(id)) End(id, p->position, true);
    }

    // Runs after dispatch, so a finger that landed this frame is tracked and one that lifted is
    // not. Track is called on still frames too, unlike OnDrag.
    for (const PointerRecord& p : pointers_) {
        auto* field = dynamic_cast<TouchField*>(p.press.get());
        if (!field || !field->isActiveAndEnabled()) continue;
        field->Track(p.id, p.position);
        trackedFields_.push_back(field);
    }
}

void UIEvents::LateFrame(World&) {
    // Pruning must come first: the tint loop dereferences each Ref without a null check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::erase_if(selectables_, [](const Ref<Selectable>& s) { return !s; });
    for (const Ref<Selectable>& s : selectables_) s.get()->UpdateTint();
}

void UIEvents::SceneChanged(World&) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::erase_if(selectables_, [](const Ref<Selectable>& s) { return !s; });
    if (!openDropdown_) openDropdown_ = nullptr;
}

// ---- registration ---------------------------------------------------------------

void UIEvents::AddCanvas(Canvas& canvas) {
    // Set here as well, so IsPointerOverGameObject can answer before the first PointerEvents.
    world_ = &canvas.world();
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == &canvas) return;
    // A canvas listed twice would put its graphics in RaycastAll twice.
    canvases_.push_back(&canvas);
}

void UIEvents::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UIEvents::AddSelectable(Selectable& selectable) {
    for (const Ref<Selectable>& s : selectables_)
        if (s.get() == &selectable) return;
    selectables_.push_back(&selectable);
}

void UIEvents::RemoveSelectable(Selectable& selectable) {
    std::erase_if(selectables_, [&](const Ref<Selectable>& s) { return !s || s.get() == &selectable; });
}

void UIEvents::SetOpenDropdown(Dropdown* dropdown, Dropdown* closing) {
    if (dropdown) {
        Dropdown* previous = openDropdown_.get();
        // Stored before the previous list is hidden, so if Hide reports itself as closing, the
        // test below no longer matches and the new dropdown stays open.
        openDropdown_ = dropdown;
        if (previous && previous != dropdown) previous->Hide();
        return;
    }
    // A close from a dropdown that is not the current one is ignored.
    if (openDropdown_.get() == closing) openDropdown_ = nullptr;
}

Dropdown* UIEvents::openDropdown() const {
    Dropdown* d = openDropdown_.get();
    // The stored Ref may name a dropdown that has been disabled or collapsed; that counts as none
    // open, without clearing it.
    return d && d->isActiveAndEnabled() && d->IsExpanded() ? d : nullptr;
}

}  // namespace platform::ui
