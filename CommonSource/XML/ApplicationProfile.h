#pragma once

#include "CommonSource/XML/SettingsProfileFields.h"

namespace kalvero {

// The settings record of KALVERO Q2 Software (Application.ini), as the hub
// reads it to hand a device over: the shared settings fields only.
class ApplicationProfile : public SettingsProfileFields {};

}  // namespace kalvero
