/*
 * Holds only compile-time constants, usable without an instance. Each value is the command byte
 * itself, so changing one changes which command a sender requests, while renaming one has no such
 * effect.
 */
#pragma once

#include <cstdint>

namespace kalvero {

// The command codes of the older keyboard series. The older program sends
// them (q2::KalveroKeyboard); the newer keyboard class only names them.
// The effect and user-LED codes are sent by neither.
struct OlderKeyboardCommands {
    // In this group the two ALL codes enclose the single ones: 0x20 pairs with 0x23, and 0x21 with
    // 0x22.
    static constexpr std::uint8_t CMDC_SETONPOSALL = 0x20;
    static constexpr std::uint8_t CMDC_SETONPOS = 0x21;
    static constexpr std::uint8_t CMDC_GETONPOS = 0x22;
    static constexpr std::uint8_t CMDC_GETONPOSALL = 0x23;
    // From here to 0x45 each SET code is even and its GET code is the next odd one, such as 0x42
    // and 0x43.
    static constexpr std::uint8_t CMDC_SETLEDUSER = 0x40;
    static constexpr std::uint8_t CMDC_GETLEDUSER = 0x41;
    static constexpr std::uint8_t CMDC_SETBRIGHT = 0x42;
    static constexpr std::uint8_t CMDC_GETBRIGHT = 0x43;
    static constexpr std::uint8_t CMDC_SETINDICATOR = 0x44;
    static constexpr std::uint8_t CMDC_GETINDICATOR = 0x45;
    // This range does not follow the even and odd pairing; 0x65 is its only GET code.
    static constexpr std::uint8_t CMDC_STOPSPEFFECT = 0x60;
    static constexpr std::uint8_t CMDC_RAINBOWWAVE = 0x61;
    static constexpr std::uint8_t CMDC_KEYDOWN = 0x62;
    static constexpr std::uint8_t CMDC_KEYDOWNWHITE = 0x63;
    static constexpr std::uint8_t CMDC_SHOOTINGSTAR = 0x64;
    static constexpr std::uint8_t CMDC_GETSHOOTINGSTARINFO = 0x65;
    static constexpr std::uint8_t CMDC_DEMOMODE = 0x66;
    static constexpr std::uint8_t CMDC_EFFCT_RANDOMMODE = 0x67;
    static constexpr std::uint8_t CMDC_EFFCT_COLORBAR = 0x68;
    static constexpr std::uint8_t CMDC_STOPLEDLIGHT = 0x69;
    // SET and GET alternate again, as in the 0x40 range.
    static constexpr std::uint8_t CMDC_SETKEYLOCK = 0x80;
    static constexpr std::uint8_t CMDC_GETKEYLOCK = 0x81;
    static constexpr std::uint8_t CMDC_SETKEYLOCKENA = 0x82;
    static constexpr std::uint8_t CMDC_GETKEYLOCKENA = 0x83;
    static constexpr std::uint8_t CMDC_SETCODECHG = 0x84;
    static constexpr std::uint8_t CMDC_GETCODECHG = 0x85;
};

}  // namespace kalvero
