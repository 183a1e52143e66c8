#pragma once

#include "CommonSource/Utility/EnumTable.h"

namespace kalvero {

// The tables keep one line per group of cases.
// clang-format off

// The result of every device and file operation; its code is the case's position.
#define KALVERO_APP_ERROR(KV_X, KV_E)                                                                  \
    KV_X(KV_E, NoError, 0) KV_X(KV_E, Error) KV_X(KV_E, BadParam) KV_X(KV_E, FileNotExist) KV_X(KV_E, FileRead) KV_X(KV_E, FileWrite) \
    KV_X(KV_E, CrcError) KV_X(KV_E, BadDevice) KV_X(KV_E, DeviceOpen) KV_X(KV_E, DevceWrite) KV_X(KV_E, DevceRead)              \
    KV_X(KV_E, DeviceWriteTimeout) KV_X(KV_E, DeviceReadTimeout) KV_X(KV_E, DeviceIsInvalid)                        \
    KV_X(KV_E, RecvBadParamStore) KV_X(KV_E, RecvBadLengthStore) KV_X(KV_E, RecvErrorStore) KV_X(KV_E, MemAlloc)          \
    KV_X(KV_E, UiCancel) KV_X(KV_E, AbortFirmwareUpdate) KV_X(KV_E, FolderNotExist)
KALVERO_ENUM(AppError, KALVERO_APP_ERROR)

// clang-format on

}  // namespace kalvero
