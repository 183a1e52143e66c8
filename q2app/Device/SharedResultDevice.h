#pragma once

#include <cstdint>
#include <span>

#include "CommonSource/Utility/AppError.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// An older device class as the suite's shared code calls it: the commands the
// device-entry protocol names, with the suite's result codes. A command that
// was skipped (another one of the object under way on this thread) is
// NoError there: nothing was sent, nothing needs doing. The older program's
// own code calls Base's commands, which tell a skip apart.
template <typename Base>
class SharedResultDevice : public Base {
  public:
    using Text = typename Base::Text;

    kalvero::AppError CMD_RebootForUpdate() { return toShared(Base::CMD_RebootForUpdate()); }
    kalvero::AppError CMD_EndUpdate() { return toShared(Base::CMD_EndUpdate()); }
    kalvero::AppError CMD_StartUpdate(std::int64_t size, std::int64_t addInfo) {
        return toShared(Base::CMD_StartUpdate(size, addInfo));
    }
    kalvero::AppError CMD_SendFwData(std::int64_t index, std::span<const std::uint8_t> block) {
        return toShared(Base::CMD_SendFwData(index, block));
    }
    kalvero::AppError CMD_RegistSetting() { return toShared(Base::CMD_RegistSetting()); }
    kalvero::AppError kdGetDeviceInfo(std::int64_t location, Text& modelNumber,
                                      Text& firmwareVersion, Text& firmwareVersionCmp) {
        return toShared(Base::kdGetDeviceInfo(static_cast<std::uint32_t>(location), modelNumber,
                                              firmwareVersion, firmwareVersionCmp));
    }
};

}  // namespace kalvero::q2
