#pragma once

#include <cstdint>

namespace kalvero::q2 {

// Codes the older program gives keys that the Mac's virtual key codes (0 to
// 126) do not name. They differ from the newer program's in places
// (kVK_WinInsert), so the older code keeps its own.
inline constexpr std::int64_t kVK_WinPrintScreen = 128;
inline constexpr std::int64_t kVK_WinScroll = 129;
inline constexpr std::int64_t kVK_WinPause = 130;
inline constexpr std::int64_t kVK_WinMuhenkan = 131;
inline constexpr std::int64_t kVK_WinHenkan = 132;
inline constexpr std::int64_t kVK_WinInsert = 133;
inline constexpr std::int64_t kVK_WinKana = 134;
inline constexpr std::int64_t kOrigin_F21 = 240;
inline constexpr std::int64_t kOrigin_F22 = 241;
inline constexpr std::int64_t kOrigin_F23 = 242;
inline constexpr std::int64_t kOrigin_F24 = 243;

}  // namespace kalvero::q2
