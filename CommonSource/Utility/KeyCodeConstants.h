#pragma once

#include <cstdint>

namespace kalvero {

// Key codes for keys of Windows and Japanese keyboards that the macOS virtual
// key codes do not name. Values from 128 up lie outside the virtual key codes
// (0 to 127), so they never collide with a key the system reports.
inline constexpr std::int64_t kVK_WinApp = 110;
inline constexpr std::int64_t kVK_WinInsert = 114;
inline constexpr std::int64_t kVK_WinPrintScreen = 128;
inline constexpr std::int64_t kVK_WinScroll = 129;
inline constexpr std::int64_t kVK_WinPause = 130;
inline constexpr std::int64_t kVK_WinMuhenkan = 131;
inline constexpr std::int64_t kVK_WinHenkan = 132;
inline constexpr std::int64_t kVK_WinKana = 134;
inline constexpr std::int64_t kOrigin_F21 = 240;
inline constexpr std::int64_t kOrigin_F22 = 241;
inline constexpr std::int64_t kOrigin_F23 = 242;
inline constexpr std::int64_t kOrigin_F24 = 243;

}  // namespace kalvero
