#pragma once

#include <memory>
#include <string>

#include "devsim/DeviceModel.h"
#include "devsim/DeviceSpec.h"

namespace kalvero::devsim {

// Makes the model of a device kind. The one place that knows every kind.
class DeviceFactory {
  public:
    static std::unique_ptr<DeviceModel> make(const DeviceSpec& spec, std::string& error);
};

}  // namespace kalvero::devsim
