/*
 * Builds a key chord from key events by keeping two lists: pressKeyList_ with the keys held now,
 * and customKeyCodeList with the chord shown to the user. An event passes takes(), changes the
 * held keys, lets makeCustomKeyList() decide what joins the chord, and then reaches the listener.
 * A released key leaves only the held list, so the chord is still complete when the last key comes
 * up. Nothing is taken before start() or after close().
 */
#include "platform/ui/KeyChordCapture.h"

#include <algorithm>
#include <utility>

#include "platform/ui/MacKeyCode.h"

namespace kalvero::platform {
namespace {

// The order a modifier change looks at the modifiers in.
constexpr std::int64_t kModifierOrder[] = {56, 60, 59, 62, 55, 54, 58, 61};

bool contains(const std::vector<std::int64_t>& list, std::int64_t code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

void removeFirst(std::vector<std::int64_t>& list, std::int64_t code) {
    const auto found = std::find(list.begin(), list.end(), code);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

KeyChordCapture::KeyChordCapture(Parameters parameters, Listener listener)
    : parameters_(std::move(parameters)), listener_(std::move(listener)) {}

bool KeyChordCapture::isModifier(std::int64_t keyCode) {
    return KeyCapture::isModifierKey(static_cast<int>(keyCode));
}

void KeyChordCapture::start() {
    // closed_ stays as it is, so a start() after close() still takes no events.
    customKeyCodeList.clear();
    pressKeyList_.clear();
    capturing_ = true;
}

bool KeyChordCapture::takes(std::int64_t keyCode) const {
    // An empty hasLabel function lets every key pass that is not ignored.
    return isCapturing() && !contains(parameters_.ignoredKeys, keyCode) &&
           (!parameters_.hasLabel || parameters_.hasLabel(keyCode));
}

void KeyChordCapture::keyDown(int keyCode) {
    if (!takes(keyCode)) {
        return;
    }
    // The key counts as held before makeCustomKeyList() runs, because that method drops chord keys
    // that are not held.
    if (!contains(pressKeyList_, keyCode)) {
        pressKeyList_.push_back(keyCode);
    }
    if (!contains(customKeyCodeList, keyCode)) {
        makeCustomKeyList(keyCode);
    }
    listener_(false);
}

void KeyChordCapture::keyUp(int keyCode) {
    if (!takes(keyCode)) {
        return;
    }
    if (contains(pressKeyList_, keyCode)) {
        removeFirst(pressKeyList_, keyCode);
    } else if (!contains(customKeyCodeList, keyCode)) {
        // A release whose press came before the capture joins the chord.
        makeCustomKeyList(keyCode);
    }
    // A Caps Lock still listed as held never keeps the capture going.
    removeFirst(pressKeyList_, MacKeyCode::kCapsLock);
    // With Shift (56) and A (0) down, releasing A leaves 56 held and the chord at 56, 0; releasing
    // Shift then ends the capture with that chord.
    if (pressKeyList_.empty()) {
        endCapture();
        return;
    }
    listener_(false);
}

void KeyChordCapture::flagsChanged(int keyCode, std::uint32_t modifierFlags) {
    if (keyCode == MacKeyCode::kFunction || !takes(keyCode)) {
        return;
    }
    const bool capsLock = keyCode == MacKeyCode::kCapsLock;
    if (capsLock) {
        // Caps Lock is the chord's key and ends the capture at once.
        capturing_ = false;
        // Caps Lock has no modifier bit, so it takes the place of the chord's other key. The loop
        // below still adds the modifiers held with it.
        addModifierKeyCode(MacKeyCode::kCapsLock);
    }
    // The whole flag word is walked, not just keyCode, so modifiers pressed before the capture
    // join too: flags 0x000A add 56 (0x0002), then 55 (0x0008).
    for (const std::int64_t modifier : kModifierOrder) {
        if ((modifierFlags & KeyCapture::modifierBit(static_cast<int>(modifier))) != 0) {
            addModifierKeyCode(modifier);
        } else {
            removeFirst(pressKeyList_, modifier);
        }
    }
    if (capsLock || pressKeyList_.empty()) {
        endCapture();
        return;
    }
    listener_(false);
}

void KeyChordCapture::addModifierKeyCode(std::int64_t keyCode) {
    if (!contains(pressKeyList_, keyCode)) {
        pressKeyList_.push_back(keyCode);
    }
    if (!contains(customKeyCodeList, keyCode)) {
        makeCustomKeyList(keyCode);
    }
}

// Example: after Shift (56) and A (0), A is released and B (11) pressed. The held keys are 56 and
// 11, so 0 is dropped and the chord becomes 56, 11.
void KeyChordCapture::makeCustomKeyList(std::int64_t keyCode) {
    // Keys released earlier leave the chord when a new key joins it.
    std::erase_if(customKeyCodeList,
                  [this](std::int64_t code) { return !contains(pressKeyList_, code); });
    if (isModifier(keyCode)) {
        // A modifier beyond the limit stays out of the chord but remains in pressKeyList_, so it
        // still keeps the capture going until released.
        if (getModifireKeyCount() >= parameters_.maxModifiers) {
            return;
        }
    } else if (getNormalKeyCount() > 0) {
        // The count above zero guarantees that the search finds a key, so the iterator can be
        // dereferenced.
        const auto normal = std::find_if(customKeyCodeList.begin(), customKeyCodeList.end(),
                                         [](std::int64_t code) { return !isModifier(code); });
        if (*normal == keyCode) {
            return;
        }
        customKeyCodeList.erase(normal);
    }
    customKeyCodeList.push_back(keyCode);
}

int KeyChordCapture::getModifireKeyCount() const {
    return static_cast<int>(std::count_if(customKeyCodeList.begin(), customKeyCodeList.end(),
                                          [](std::int64_t code) { return isModifier(code); }));
}

int KeyChordCapture::getNormalKeyCount() const {
    return static_cast<int>(customKeyCodeList.size()) - getModifireKeyCount();
}

void KeyChordCapture::endCapture() {
    // Cleared before the call, so the listener sees isCapturing() false and a start() it makes
    // stays in effect.
    capturing_ = false;
    listener_(true);
}

}  // namespace kalvero::platform
