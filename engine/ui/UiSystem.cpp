#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/UiRect.h"

namespace zw {

UiSystem* UiSystem::of(World& w) { return w.system<UiSystem>(); }

void UiSystem::addedTo(World& w) { (void)w.live<Canvas>(); }

namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d <= -180) d += 360;
    else if (d > 180) d -= 360;
    return d;
}

// How far an object's own rotation turns it in the screen plane, counter-clockwise.
float screenTurn(const Transform& t) {
    const Vec3 x = t.localRotation() * Vec3{1, 0, 0};
    if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0; // edge-on: nothing to turn
    return std::atan2(x.y, x.x) * kRad2Deg;
}

// Grows `rect` (in its parent's units) to the minimum size, then shrinks it about its pivot until
// it fits `parent` less the margin.
// The object and everything below it then work in units 1/f as large at f times the scale, so
// positions, sizes and fonts inside it all shrink by f while its pixels stay where they were.
void fitToParent(const UiRect& ui, const Rect2D& parent, Rect2D& rect, float& scale) {
    const Vec2 grow{std::max(ui.minSize.x - rect.width(), 0.0f), std::max(ui.minSize.y - rect.height(), 0.0f)};
    rect.min = rect.min - Vec2::scale(grow, ui.pivot);
    rect.max = rect.max + Vec2::scale(grow, Vec2{1, 1} - ui.pivot);
    if (!ui.shrinkToFit) return;
    const Vec2 room = parent.size() - ui.fitMargin * 2.0f;
    float f = 1;
    if (rect.width() > room.x) f = std::min(f, std::max(room.x, 0.0f) / rect.width());
    if (rect.height() > room.y) f = std::min(f, std::max(room.y, 0.0f) / rect.height());
    if (!(f < 1) || !(f > 0)) return;
    const Vec2 at = rect.min + Vec2::scale(rect.size(), ui.pivot);
    rect = {at / f - (at - rect.min), at / f + (rect.max - at)};
    scale *= f;
}

// Grows a control to a fingertip's size (`least` in its parent's units) about its pivot.
void growToTarget(const UiRect& ui, Rect2D& rect, float least) {
    const Vec2 grow{std::max(least - rect.width(), 0.0f), std::max(least - rect.height(), 0.0f)};
    rect.min = rect.min - Vec2::scale(grow, ui.pivot);
    rect.max = rect.max + Vec2::scale(grow, Vec2{1, 1} - ui.pivot);
}

} // namespace

UiSystem::Turn UiSystem::Turn::about(Vec2 pivot, float deg) const {
    // x ↦ T(R(deg)·(x − pivot) + pivot): the angles add, and the pivot lands where T puts it.
    Turn out;
    out.degrees = wrapDegrees(degrees + deg);
    const float a = out.degrees * kDeg2Rad;
    out.cs = out.degrees == 0 ? 1 : std::cos(a);
    out.sn = out.degrees == 0 ? 0 : std::sin(a);
    const Vec2 at = apply(pivot);
    out.offset = {at.x - (pivot.x * out.cs - pivot.y * out.sn), at.y - (pivot.x * out.sn + pivot.y * out.cs)};
    return out;
}

void UiSystem::Turn::place(Quad2D& q, const Turn& all) {
    const Vec2 centre = (q.min + q.max) * 0.5f;
    // Below a hundredth of a degree the quad only moves: a pivot that far away would cost
    // more precision than the turn is worth.
    if (std::fabs(all.degrees) < 0.01f) {
        const Vec2 d = all.apply(centre) - centre;
        q.min = q.min + d;
        q.max = q.max + d;
        if (q.clipMin.x <= q.clipMax.x) {
            q.clipMin = q.clipMin + d;
            q.clipMax = q.clipMax + d;
        }
        q.rotation = 0;
        return;
    }
    // The one point the whole turn leaves in place: (I − R)·p = offset.
    const float c = 1 - all.cs, s = all.sn, det = c * c + s * s;
    q.pivot = {(c * all.offset.x - s * all.offset.y) / det, (s * all.offset.x + c * all.offset.y) / det};
    q.rotation = all.degrees;
}

void UiSystem::layout(World& w) {
    // Entries are refilled in place: their lists keep their storage from one layout to the next.
    used_ = 0;
    std::vector<Canvas*> canvases;
    for (Canvas* c : w.live<Canvas>()) {
        // A canvas inside another is laid out as part of the outer one.
        Transform* parent = c->transform().parent();
        if (parent && parent->object().getInParent<Canvas>()) continue;
        canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : canvases) {
        const float scale = c->scaleFor(screen_);
        const Rect2D full{{0, 0}, screen_ / scale};
        const Rect2D safe = TouchLayout::safeArea(screen_);
        safeRect_ = {safe.min / scale, safe.max / scale};
        const Vec3 origin = c->transform().position();
        canvasOrigin_ = {origin.x, origin.y};
        walk(c->object(), full, scale, true, Turn{});
    }
    entries_.resize(used_);
    lastLayout_ = {true, w.liveChanges(), screen_, Canvas::uiScale, TouchLayout::generation()};
}

const UiSystem::UiKind& UiSystem::kindOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    KindSlot& slot = kindSlots_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % std::size(kindSlots_)];
    if (slot.type == type) return *slot.kind;
    auto [it, fresh] = kinds_.try_emplace(type);
    if (fresh)
        it->second = UiKind{dynamic_cast<const Graphic*>(&c) != nullptr, dynamic_cast<const Selectable*>(&c) != nullptr,
                            dynamic_cast<const UiRect*>(&c) != nullptr};
    slot = {type, &it->second}; // map nodes stay put
    return it->second;
}

void UiSystem::walk(SceneObject& obj, const Rect2D& parent, float scale, bool isCanvas, const Turn& parentTurn,
                    bool belowCanvas) {
    if (!obj.activeInHierarchy()) return;
    Rect2D rect = parent;
    Turn turn = parentTurn;
    // One pass over the components finds the UiRect and what draws and takes input. The object
    // is active, so its components' own switches say which are on; and an active object holds
    // no destroyed components (they leave its list at once).
    if (used_ == entries_.size()) entries_.emplace_back();
    Entry& e = entries_[used_];
    e.graphics.clear();
    e.controls.clear();
    UiRect* ui = nullptr;
    for (const auto& c : obj.components()) {
        const UiKind& kind = kindOf(*c);
        if (kind.rect && !ui) ui = static_cast<UiRect*>(c.get());
        if (!c->enabled()) continue;
        if (kind.graphic) e.graphics.push_back(static_cast<Graphic*>(c.get()));
        if (kind.selectable) e.controls.push_back(static_cast<Selectable*>(c.get()));
    }
    if (ui && !isCanvas) {
        // What a canvas holds keeps clear of the screen's cut-outs, backdrops aside.
        const Rect2D& within = belowCanvas && TouchLayout::on() && !ui->fullBleed ? safeRect_ : parent;
        rect = ui->computeIn(within);
        Transform& t = obj.transform();
        const Vec3 local = t.localPosition();
        if (ui->wroteTransform_ && ui->writtenParent_ == t.parent() &&
            (local.x != ui->writtenLocal_.x || local.y != ui->writtenLocal_.y)) {
            // Game code moved the object through its transform: keep the move.
            ui->anchoredPosition += Vec2{local.x - ui->writtenLocal_.x, local.y - ui->writtenLocal_.y} / scale;
            rect = ui->computeIn(within);
        }
        if (ui->shrinkToFit || ui->minSize.x > 0 || ui->minSize.y > 0) fitToParent(*ui, within, rect, scale);
        if (!e.controls.empty() && TouchLayout::on()) growToTarget(*ui, rect, TouchLayout::minTargetPixels() / scale);
        const Vec2 pivotPx = (rect.min + Vec2::scale(rect.size(), ui->pivot)) * scale;
        // The pivot's pixel position (from the canvas's origin) is the object's world position.
        const Vec3 parentPos = t.parent() ? t.parent()->position() : Vec3{};
        const Vec3 desired{canvasOrigin_.x + pivotPx.x - parentPos.x, canvasOrigin_.y + pivotPx.y - parentPos.y, local.z};
        if (local.x != desired.x || local.y != desired.y) t.setLocalPosition(desired);
        ui->writtenLocal_ = t.localPosition();
        ui->writtenParent_ = t.parent();
        ui->wroteTransform_ = true;
        // A turned rectangle (a needle) turns about its pivot, and takes its children along.
        const Quat q = t.localRotation();
        if (q.x != ui->turnFrom_.x || q.y != ui->turnFrom_.y || q.z != ui->turnFrom_.z || q.w != ui->turnFrom_.w) {
            ui->turnFrom_ = q;
            ui->turnDegrees_ = screenTurn(t);
        }
        if (const float deg = ui->turnDegrees_; deg != 0) {
            // Tick marks and labels round a dial keep their turn: work it out again only when
            // what it comes from changed.
            const float key[6]{parentTurn.degrees, parentTurn.offset.x, parentTurn.offset.y, pivotPx.x, pivotPx.y, deg};
            UiRect::TurnMemo& m = ui->turnMemo_;
            if (!m.valid || std::memcmp(key, m.key, sizeof key) != 0) { // bit for bit: the same inputs, the same turn
                const Turn out = parentTurn.about(pivotPx, deg);
                std::copy(std::begin(key), std::end(key), std::begin(m.key));
                m.out[0] = out.degrees, m.out[1] = out.cs, m.out[2] = out.sn, m.out[3] = out.offset.x, m.out[4] = out.offset.y;
                m.valid = true;
            }
            turn.degrees = m.out[0], turn.cs = m.out[1], turn.sn = m.out[2], turn.offset = {m.out[3], m.out[4]};
        }
    }
    if (ui) {
        ui->rect_ = rect;
        ui->screenRect_ = rect.scaled(scale);
        ui->scale_ = scale;
        ui->laidOut_ = true;
    }

    e.object = &obj;
    e.rect = rect.scaled(scale);
    e.scale = scale;
    e.turn = turn;
    if (!e.graphics.empty() || !e.controls.empty()) ++used_;

    for (Transform* child : obj.transform().children()) walk(child->object(), rect, scale, false, turn, isCanvas);
}

} // namespace zw

namespace zw {

bool UiSystem::takesEvents(SceneObject& obj) {
    for (const auto& c : obj.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled() && !s->interactable) return false;
    return true;
}

std::vector<UiSystem::ControlRect> UiSystem::controlRects() const {
    std::vector<ControlRect> out;
    for (const Entry& e : entries_)
        if (!e.controls.empty()) out.push_back({e.object, e.rect});
    return out;
}

SceneObject* UiSystem::hitTest(Vec2 p) const {
    // An open drop-down list lies over everything.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        for (Selectable* s : it->controls)
            if (auto* d = dynamic_cast<DropDown*>(s); d && d->expanded() && d->listRect().contains(it->turn.undo(p))) return it->object;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->rect.contains(it->turn.undo(p))) continue;
        for (Graphic* g : it->graphics)
            if (g->raycastTarget) return it->object;
    }
    return nullptr;
}

TextInput* UiSystem::focusedInput() const {
    for (const Entry& e : entries_)
        for (Selectable* s : e.controls)
            if (auto* t = dynamic_cast<TextInput*>(s); t && t->focused()) return t;
    return nullptr;
}

bool UiSystem::wantsTextInput() const { return focusedInput() != nullptr; }

const OnScreenKeyboard* UiSystem::shownKeyboard() const { return keyboardShown_ ? &keyboard_ : nullptr; }

void UiSystem::followKeyboard() {
    const TextInput* field = touchTyping_ ? focusedInput() : nullptr;
    keyboardShown_ = field != nullptr;
    if (!field) {
        keyboardFor_ = nullptr;
        return;
    }
    keyboard_.layout(screen_);
    if (field != keyboardFor_) keyboard_.start(*field);
    keyboardFor_ = field;
}

namespace {

// Components of an object, as refs: a hook may destroy its neighbours.
std::vector<Ref<Component>> hearers(SceneObject& obj) {
    std::vector<Ref<Component>> out;
    for (const auto& c : obj.components()) out.emplace_back(c.get());
    return out;
}

bool isOver(SceneObject* hit, SceneObject& target) {
    return hit && (hit == &target || hit->transform().isChildOf(target.transform()));
}

} // namespace

void UiSystem::pointerDown(const PointerSample& s) {
    if (keyboardShown_ && keyboard_.area().contains(s.position)) {
        // The keyboard's own: nothing under it hears this pointer, and the field keeps the focus.
        const OnScreenKeyboard::Key* key = keyboard_.keyAt(s.position);
        Press press;
        press.at = s.position;
        press.key = key ? static_cast<int>(key - keyboard_.keys().data()) : -2;
        presses_[s.id] = press;
        keyboard_.setHeld(key);
        return;
    }
    touchTyping_ = s.id != 0;
    SceneObject* hit = hitTest(s.position);
    // A press anywhere else closes open lists and takes the focus from text fields.
    for (const Entry& e : entries_) {
        if (e.object == hit) continue;
        for (Selectable* c : e.controls) {
            if (auto* d = dynamic_cast<DropDown*>(c)) d->hide();
            if (auto* t = dynamic_cast<TextInput*>(c)) t->blur();
        }
    }
    Press press;
    press.at = s.position;
    if (hit && takesEvents(*hit)) press.target = hit;
    presses_[s.id] = press;
    if (!press.target) return;
    const Pointer p{s.id, s.position, s.position};
    for (const Ref<Component>& c : hearers(*hit))
        if (c && c->isActiveAndEnabled()) c->onPointerDown(p);
}

void UiSystem::pointerHeld(const PointerSample& s) {
    auto it = presses_.find(s.id);
    if (it == presses_.end() || !it->second.target) return;
    if (it->second.key != -1) return;
    SceneObject* target = it->second.target.get();
    if (!target->activeInHierarchy() || !takesEvents(*target)) return;
    const Pointer p{s.id, s.position, it->second.at};
    for (const Ref<Component>& c : hearers(*target))
        if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && sel->isActiveAndEnabled()) sel->onPointerDrag(p);
}

void UiSystem::pointerUp(const PointerSample& s) {
    auto it = presses_.find(s.id);
    if (it == presses_.end()) return;
    const Press press = it->second;
    presses_.erase(it);
    if (press.key != -1) {
        keyboard_.setHeld(nullptr);
        // A key counts when the finger comes up on the key it went down on.
        const OnScreenKeyboard::Key* key = keyboardShown_ ? keyboard_.keyAt(s.position) : nullptr;
        TextInput* field = focusedInput();
        if (key && press.key >= 0 && key == &keyboard_.keys()[static_cast<std::size_t>(press.key)] && field &&
            field->interactable)
            keyboard_.apply(*key, *field);
        return;
    }
    SceneObject* target = press.target.get();
    // A switched-off or destroyed object hears nothing more from this pointer.
    if (!target || !target->activeInHierarchy()) return;
    const Pointer p{s.id, s.position, press.at};
    // The up always reaches the object that took the down, so held flags get released even if
    // its control stopped being interactable meanwhile; the click needs it interactable.
    for (const Ref<Component>& c : hearers(*target))
        if (c && c->isActiveAndEnabled()) c->onPointerUp(p);
    if (!press.target || !target->activeInHierarchy() || !takesEvents(*target)) return;
    if (!isOver(hitTest(s.position), *target)) return;
    for (const Ref<Component>& c : hearers(*target))
        if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && sel->isActiveAndEnabled()) sel->onPointerClick(p);
}

void UiSystem::route(World& w, const PointerSample& s) {
    (void)w;
    if (s.id == 0) {
        SceneObject* over = keyboardShown_ && keyboard_.area().contains(s.position) ? nullptr : hitTest(s.position);
        hovered_ = over && takesEvents(*over) ? over : nullptr;
    }
    if (s.down) pointerDown(s);
    if (s.up) pointerUp(s);
    else if (s.held && !s.down) pointerHeld(s);
}

void UiSystem::applyText(const UiInputFrame& f) {
    // Most frames bring no typing: spare the search for the focused field.
    if (f.text.empty() && !f.backspaces && !f.deletes && !f.caretMoves && !f.submit) return;
    touchTyping_ = false; // a physical keyboard: the screen's one goes away
    TextInput* t = focusedInput();
    if (!t || !t->interactable) return;
    for (int i = 0; i < f.backspaces; ++i) t->backspace();
    for (int i = 0; i < f.deletes; ++i) t->deleteForward();
    if (f.caretMoves) t->moveCaret(f.caretMoves);
    if (!f.text.empty()) t->insert(f.text);
    if (f.submit) t->submit();
}

void UiSystem::refreshControlStates() {
    for (const Entry& e : entries_) {
        bool pressed = false;
        for (const auto& [id, press] : presses_) pressed = pressed || press.target.get() == e.object;
        for (Selectable* s : e.controls) {
            s->pressed_ = pressed;
            s->hovered_ = hovered_.get() == e.object;
        }
    }
}

bool UiSystem::quiet(const UiInputFrame& f) const {
    if (!f.text.empty() || f.backspaces || f.deletes || f.caretMoves || f.submit) return false;
    for (const PointerSample& s : f.pointers)
        if (s.down || s.up || s.held || s.id != 0 || !hoverAt_ || s.position.x != hoverAt_->x || s.position.y != hoverAt_->y)
            return false;
    return true;
}

void UiSystem::pollInput(World& w) {
    // Last frame's quads have been drawn by now.
    w.overlay().clear();
    UiInputFrame frame;
    if (input_) input_->read(frame);
    // Nothing to route, and nothing came or went since the last layout (at the end of the last
    // frame): that layout, and the hover and press states it gave, still hold.
    const bool unchanged = lastLayout_.valid && lastLayout_.liveChanges == w.liveChanges() &&
                           lastLayout_.screen.x == screen_.x && lastLayout_.screen.y == screen_.y &&
                           lastLayout_.uiScale == Canvas::uiScale && lastLayout_.touch == TouchLayout::generation();
    if (unchanged && quiet(frame)) return;
    layout(w);
    for (const PointerSample& s : frame.pointers) {
        if (s.id == 0) hoverAt_ = s.position;
        route(w, s);
        // A hook may have switched things on or off: hit-test against the new layout. A bare
        // move calls none, and is most frames' only sample.
        if (s.down || s.up || s.held) layout(w);
    }
    applyText(frame);
    refreshControlStates();
    followKeyboard();
}

void UiSystem::render(World& w) {
    layout(w);
    refreshControlStates();
    followKeyboard();
    // Nobody will look at the quads; pointers need only the layout.
    if (w.overlay().unseen) return;
    std::vector<Quad2D> onTop;
    DrawList2D& out = w.overlay();
    for (const Entry& e : entries_) {
        UiDraw d{out, e.rect, e.scale, Color::white(), onTop, w.time().unscaledNow};
        if (!e.controls.empty()) {
            d.tint = e.controls.front()->tint();
            d.statePicture = e.controls.front()->statePicture();
        }
        const std::size_t first = out.quads.size(), firstOnTop = onTop.size();
        for (Graphic* g : e.graphics) g->draw(d);
        for (Selectable* s : e.controls) s->drawControl(d);
        if (e.turn.none()) continue;
        // An object's quads mostly share one pivot and rotation (none): one turn serves them all.
        Vec2 pivot{0, 0};
        float rotation = 0;
        Turn all = e.turn.about(pivot, rotation);
        auto turnQuad = [&](Quad2D& q) {
            if (std::memcmp(&q.pivot, &pivot, sizeof pivot) != 0 || std::memcmp(&q.rotation, &rotation, sizeof rotation) != 0) {
                pivot = q.pivot;
                rotation = q.rotation;
                all = e.turn.about(pivot, rotation);
            }
            Turn::place(q, all);
        };
        for (std::size_t i = first; i < out.quads.size(); ++i) turnQuad(out.quads[i]);
        for (std::size_t i = firstOnTop; i < onTop.size(); ++i) turnQuad(onTop[i]);
    }
    out.quads.insert(out.quads.end(), onTop.begin(), onTop.end());
    if (keyboardShown_)
        if (const TextInput* field = focusedInput()) keyboard_.draw(out, *field, w.time().unscaledNow);
}

} // namespace zw
