#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"

// Helpers that touch the file system, the HID bus and the other programs: the
// device-information file through which KALVERO Q3 Software tells the hub
// which keyboard it holds, small file and folder operations, the definition
// archives among the resources, and whether the hub runs.
namespace kalvero::AppUtil {

// The folder of the device-information file, ending in "/": the shared
// folder + "/.infoDevices/"; empty when there is no shared folder.
std::string deviceInfoFolder();
// Replaces the device-information folder's content with one file,
// ".deviceInfo_<location>", holding the device name, a line feed and the
// hardware number (UTF-8, no final line feed).
void createDeviceInfoFile(std::uint32_t deviceLocation, const std::string& deviceName,
                          const std::string& hardNumber);
// Removes the device-information folder with its content.
void removeDeviceInfoFile();

// Whether a device with the vendor command interface (usage page 0xFF00 or
// 0xFF01, usage 1) is present at the location.
bool isRerirezedDevice(std::int64_t location);

// A file name in the folder `path` that does not exist yet: the folder, a new
// upper-case UUID and ".tmp". A "/" is put between when the folder lacks it.
std::string getTempFilePath(const std::string& path);
// NoError, or BadParam when the file cannot be removed (a missing one included).
AppError fileDelete(const std::string& filePath);
// Whether a file can be written into the folder: writes a probe file and removes it.
bool isEnableFoldrWrite(const std::string& path);
// The paths of the folder's entries (files and folders, not descending); empty
// when the folder cannot be listed.
std::vector<std::string> getFiles(const std::string& path);
// The definition archives among the resources: those of "Profile" ending in
// ".q3k", then ".key", then ".mou", each group in name order.
std::vector<std::string> getApplicationProfilePaths();
// Whether the hub runs in this session.
bool checkRerirezAlreadyRunning();

// ---- The hub's side of the protocol with KALVERO Q3 Software.

// Whether KALVERO Q3 Software runs in this session.
bool checkQ3AlreadyRunning();
// The same test; when it runs, first shows "FwUpdateErrorQ3AppExist" with OK only.
bool checkAndShowErrorIfQ3AlreadyRunning();
// The path of the device-information file of a location (unsigned 32-bit
// decimal in its name); empty without a shared folder.
std::string deviceInfoFilePath(std::int64_t deviceLocation);
// The content of that file; none when it is absent, and none with the log
// line " Error: Read device info file.." when it cannot be read.
std::optional<std::string> getInfoDataDeviceInfoFile(std::int64_t deviceLocation);

}  // namespace kalvero::AppUtil
