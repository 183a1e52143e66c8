#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/KeyCapture.h"

namespace kalvero::platform {

// The rule by which the key editors build a chord from the keys a KeyCapture
// hands them: at most `maxModifiers` modifier keys and one other key; a new
// other key replaces the old one; keys released before a new key goes down
// leave the chord; the capture ends when nothing is held any more, or at once
// on Caps Lock, which then is the chord's key. The editors differ only in the
// parameters.
class KeyChordCapture : public KeyCaptureReceiver {
  public:
    struct Parameters {
        // Keys without a label are never taken.
        std::function<bool(std::int64_t keyCode)> hasLabel;
        // Keys that never join a chord, although they have a label.
        std::vector<std::int64_t> ignoredKeys;
        int maxModifiers = 3;
    };

    // Told after every event that was taken; `captureEnded` is true once
    // when the capture stops. The listener may reorder customKeyCodeList (the
    // display sorts it).
    using Listener = std::function<void(bool captureEnded)>;

    KeyChordCapture(Parameters parameters, Listener listener);

    // The chord as virtual key codes.
    std::vector<std::int64_t> customKeyCodeList;
    const std::vector<std::int64_t>& pressKeyList() const { return pressKeyList_; }

    // A click on the chord field: empty chord, capture from now on.
    void start();
    // OK or Cancel: no event is taken any more.
    void close() { closed_ = true; }
    bool isCapturing() const { return capturing_ && !closed_; }
    bool isClosed() const { return closed_; }

    void keyDown(int keyCode) override;
    void keyUp(int keyCode) override;
    void flagsChanged(int keyCode, std::uint32_t modifierFlags) override;

    static bool isModifier(std::int64_t keyCode);

  private:
    bool takes(std::int64_t keyCode) const;
    void addModifierKeyCode(std::int64_t keyCode);
    void makeCustomKeyList(std::int64_t keyCode);
    int getModifireKeyCount() const;
    int getNormalKeyCount() const;
    void endCapture();

    Parameters parameters_;
    Listener listener_;
    std::vector<std::int64_t> pressKeyList_;
    bool capturing_ = false;
    bool closed_ = false;
};

}  // namespace kalvero::platform
