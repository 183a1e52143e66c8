#pragma once

namespace kalvero {

// What DeviceLockFile::wait() reports when the device stayed locked by someone
// else through all of its waiting.
enum class DeviceLockError { LockStillPresent };

}  // namespace kalvero
