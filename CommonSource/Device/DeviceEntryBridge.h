#pragma once

#include <mutex>
#include <string>

#include "CommonSource/Device/IDeviceEntry.h"

namespace kalvero {

// What every entry class shares: the HID and firmware-update requirements of
// IDeviceEntry answered by its device class `Base` (KalveroDevice or
// KalveroKeyboard), the five identity properties every entry stores, and
// reading the device information into them.
// Entry classes derive from DeviceEntryBridge<TheirDeviceClass>.
template <typename Base>
class DeviceEntryBridge : public Base, public IDeviceEntry {
  public:
    using Text = IDeviceEntry::Text;

    void hidClose() override { Base::hidClose(); }
    void hidWait() override { Base::hidWait(); }
    bool hidIsOpened() const override { return Base::hidIsOpened(); }
    AppError hidOpen(std::int64_t location) override { return Base::hidOpen(location); }
    AppError CMD_RebootForUpdate() override { return Base::CMD_RebootForUpdate(); }
    AppError CMD_EndUpdate() override { return Base::CMD_EndUpdate(); }
    AppError CMD_StartUpdate(std::int64_t size, std::int64_t addInfo) override {
        return Base::CMD_StartUpdate(size, addInfo);
    }
    AppError CMD_SendFwData(std::int64_t index,
                            std::span<const std::uint8_t> writeBuffer) override {
        return Base::CMD_SendFwData(index, writeBuffer);
    }
    AppError CMD_RegistSetting() override { return Base::CMD_RegistSetting(); }
    // Reads model number and firmware version of the location into the entry.
    AppError getDeviceInfo(std::int64_t location) override {
        Text model;
        Text version;
        Text versionCompare;
        const AppError result = Base::kdGetDeviceInfo(location, model, version, versionCompare);
        setModelNumber(std::move(model));
        setFirmwareVersion(std::move(version));
        setFirmwareVersionCompare(std::move(versionCompare));
        return result;
    }

    // The properties are written on the main thread and read by the polling
    // and device threads, hence the lock; each call hands out a copy.
    Text modelNumber() const override { return get(modelNumber_); }
    void setModelNumber(Text value) override { set(modelNumber_, std::move(value)); }
    Text firmwareVersion() const override { return get(firmwareVersion_); }
    void setFirmwareVersion(Text value) override { set(firmwareVersion_, std::move(value)); }
    Text firmwareVersionCompare() const override { return get(firmwareVersionCompare_); }
    void setFirmwareVersionCompare(Text value) override {
        set(firmwareVersionCompare_, std::move(value));
    }
    std::string profileExt() const override { return get(profileExt_); }
    void setProfileExt(std::string value) override { set(profileExt_, std::move(value)); }
    std::string modelName() const override { return get(modelName_); }
    void setModelName(std::string value) override { set(modelName_, std::move(value)); }

  private:
    template <typename T>
    T get(const T& field) const {
        std::lock_guard lock(propertyMutex_);
        return field;
    }
    template <typename T>
    void set(T& field, T value) {
        std::lock_guard lock(propertyMutex_);
        field = std::move(value);
    }

    mutable std::mutex propertyMutex_;
    Text modelNumber_ = std::string();
    Text firmwareVersion_ = std::string();
    Text firmwareVersionCompare_ = std::string();
    std::string profileExt_;
    std::string modelName_;
};

}  // namespace kalvero
