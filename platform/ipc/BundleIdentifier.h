#pragma once

namespace kalvero::platform {

// The names the three programs go by between processes: their well-known
// names on the session bus, and the names of their instance lock files when
// there is no bus.
struct BundleIdentifier {
    static constexpr const char* kQ3 = "com.danovik.KalveroQ3";
    static constexpr const char* kQ2 = "com.danovik.KalveroQ2";
    static constexpr const char* kVoziduv = "com.danovik.KalveroVoziduv";
};

}  // namespace kalvero::platform
