/*
 * Turns mouse and finger reports into one stream of press, move and release events, with an empty
 * result for a report that is dropped. A press takes ownership only while nobody holds it, and the
 * matching release or Cancel gives it back. Each event passes through Emit, which remembers the
 * position for a later Cancel.
 */
#include "engine/platform/SinglePointer.h"

namespace dh {

std::optional<PointerEvent> SinglePointer::Emit(PointerPhase phase, float x, float y) {
    lastX = x;
    lastY = y;
    return PointerEvent{phase, x, y};
}

std::optional<PointerEvent> SinglePointer::MouseDown(float x, float y) {
    if (owner != Owner::None)
        return std::nullopt;
    owner = Owner::Mouse;
    return Emit(PointerPhase::Press, x, y);
}

std::optional<PointerEvent> SinglePointer::MouseMove(float x, float y) {
    if (owner == Owner::Finger)
        return std::nullopt;
    // Passes with no owner too, so a hovering mouse also updates the last position.
    return Emit(PointerPhase::Move, x, y);
}

std::optional<PointerEvent> SinglePointer::MouseUp(float x, float y) {
    if (owner != Owner::Mouse)
        return std::nullopt;
    owner = Owner::None;
    return Emit(PointerPhase::Release, x, y);
}

std::optional<PointerEvent> SinglePointer::FingerDown(int64_t id, float x, float y) {
    if (owner != Owner::None)
        return std::nullopt;
    owner = Owner::Finger;
    finger = id;
    return Emit(PointerPhase::Press, x, y);
}

std::optional<PointerEvent> SinglePointer::FingerMove(int64_t id, float x, float y) {
    if (owner != Owner::Finger || finger != id)
        return std::nullopt;
    return Emit(PointerPhase::Move, x, y);
}

std::optional<PointerEvent> SinglePointer::FingerUp(int64_t id, float x, float y) {
    // A second finger lifting has another id and must not end the first one's press.
    if (owner != Owner::Finger || finger != id)
        return std::nullopt;
    owner = Owner::None;
    return Emit(PointerPhase::Release, x, y);
}

std::optional<PointerEvent> SinglePointer::Cancel() {
    if (owner == Owner::None)
        return std::nullopt;
    // With the owner cleared, the real release arriving later is dropped, so one press never gets
    // two releases.
    owner = Owner::None;
    return Emit(PointerPhase::Release, lastX, lastY);
}

} // namespace dh
