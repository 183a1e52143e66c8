#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CommonSource/Device/FrameLayout.h"
#include "CommonSource/Device/HidDevice.h"

namespace kalvero {

// The command protocol every device of the suite speaks: the 65-byte command
// frame, the stored form of a reply, and KalveroIoControl, the one transaction
// through which every command goes (lock, send, wait, check, retry).
class KalveroDevice : public HidDevice {
  public:
    using Text = std::optional<std::string>;

    // Communication start and end.
    enum class eAppStEd : std::uint8_t { start = 0, end = 1 };

    // The frame layout and the base commands, by the names the protocol gives
    // them (FrameLayout holds the values, shared with the older series).
    static constexpr bool _DEBUG_PACKET_LOG_ = false;
    static constexpr std::uint8_t SIG_SEND = FrameLayout::kSendSignature;
    static constexpr std::uint8_t SIG_RCV = FrameLayout::kReplySignature;
    static constexpr std::uint8_t CMDC_STARTEND = FrameLayout::kStartEnd;
    static constexpr std::uint8_t CMDC_GETKBDINF = FrameLayout::kGetDeviceInfo;
    static constexpr std::uint8_t CMDC_SETINITIAL = FrameLayout::kFactorySetting;
    static constexpr std::uint8_t CMDC_SAVESETTING = FrameLayout::kSaveSetting;
    static constexpr std::uint8_t CMDC_REBOOTFORUPDATE = FrameLayout::kRebootForUpdate;
    static constexpr std::uint8_t CMDC_STARTUPDATE = FrameLayout::kStartUpdate;
    static constexpr std::uint8_t CMDC_SENDFWDATAE = FrameLayout::kSendFirmwareData;
    static constexpr std::uint8_t CMDC_ENDUPDATE = FrameLayout::kEndUpdate;
    // Frame offsets.
    static constexpr int SDO_HEAD = FrameLayout::kReportID;
    static constexpr int SDO_SIG_L = FrameLayout::kSignatureLow;
    static constexpr int SDO_SIG_H = FrameLayout::kSignatureHigh;
    static constexpr int SDO_CMD = FrameLayout::kCommand;
    static constexpr int SDO_FLG = FrameLayout::kFlag;
    static constexpr int SDO_LEN = FrameLayout::kLength;
    static constexpr int SDO_DAT_1 = FrameLayout::kData;
    static constexpr int SDO_DAT_2 = FrameLayout::kData + 1;
    static constexpr int SDO_DAT_3 = FrameLayout::kData + 2;
    static constexpr int SDO_DAT_4 = FrameLayout::kData + 3;
    static constexpr int SDO_DAT_5 = FrameLayout::kData + 4;
    static constexpr int SSZ_ZERO = 0;
    static constexpr int SSZ_TOTAL = FrameLayout::kFrameSize;
    // Offsets in a stored reply (a 0x00 byte, then the report).
    static constexpr int RDO_STS = FrameLayout::kReplyStatus;
    static constexpr int RDO_FLG = FrameLayout::kReplyFlag;
    static constexpr int RDO_LEN = FrameLayout::kReplyLength;
    static constexpr int RDO_DAT = FrameLayout::kReplyData;
    static constexpr int RDO_DAT_2 = FrameLayout::kReplyData + 1;
    static constexpr int RCV_STS_NORMAL = FrameLayout::kStatusNormal;
    static constexpr int RSZ_TOTAL = FrameLayout::kReplySize;
    static constexpr std::uint8_t SRF_NOT_CONTINUE = FrameLayout::kSinglePacket;
    static constexpr std::uint8_t SRF_CONTINUE_1ST = FrameLayout::kFirstPacket;
    static constexpr std::uint8_t SRF_CONTINUE_PRG = FrameLayout::kMiddlePacket;
    static constexpr std::uint8_t SRF_CONTINUE_END = FrameLayout::kLastPacket;
    static constexpr std::uint8_t SRF_LED_REFLECT = FrameLayout::kLedReflect;
    static constexpr std::uint8_t SRF_LED_NOT_INDICATE = FrameLayout::kLedNotIndicate;
    // Kept with the protocol's names; the transaction counts its own attempts.
    static constexpr int RetryMaxCount = 3;
    static constexpr int RetryWaitTime = 100;

    // Most data bytes one firmware block can carry.
    static constexpr std::size_t kFirmwareBlockMax = 57;
    // The longest a transaction waits before its frame goes out, for another
    // transaction of this object, the in-process lock and the lock file
    // together: the lock file's wait (20 passes of 2 s). It then gives up with
    // DeviceWriteTimeout, nothing sent.
    static constexpr double kTransactionWait =
        DeviceLockFile::kWaitPasses * DeviceLockFile::kPassSeconds;

    KalveroDevice() = default;

    // True while a transaction of this object runs.
    bool isRunRerirezing() const { return isRunRerirezing_; }
    // True while a transaction of this object runs on the calling thread, that
    // is, the caller is inside that transaction's wait.
    bool isRunRerirezingHere() const {
        return isRunRerirezing_ && runner_.load() == std::this_thread::get_id();
    }

    // Reads model number and firmware version of the device at a location:
    // close, open there, ask, close.
    virtual AppError kdGetDeviceInfo(std::int64_t location, Text& modelNumber,
                                     Text& firmwareVersion, Text& firmwareVersionCmp);
    // One transaction: `sendBuffer` is the 65-byte frame; `recvCount` holds,
    // for each reply the command expects, the value its length byte must have.
    // On return `recvBuffer` holds the stored replies of the last attempt whose
    // send succeeded. `label` names the command for nobody but the reader.
    virtual AppError KalveroIoControl(std::string_view label, const std::optional<Data>& sendBuffer,
                                      std::vector<Data>& recvBuffer,
                                      const std::vector<int>& recvCount);
    virtual AppError CMD_StartEnd(eAppStEd value);
    virtual AppError CMD_GetDeviceInfo(Text& modelNumber, Text& firmwareVersion,
                                       Text& firmwareVersionCmp);
    virtual AppError CMD_FactorySetting();
    virtual AppError CMD_RegistSetting();
    // Firmware update: reboot into the updater, announce the image (size and
    // its CRC-16), send one block (at most 57 bytes), finish.
    virtual AppError CMD_RebootForUpdate();
    virtual AppError CMD_StartUpdate(std::int64_t size, std::int64_t addInfo);
    virtual AppError CMD_SendFwData(std::int64_t index, std::span<const std::uint8_t> writeBuffer);
    virtual AppError CMD_EndUpdate();

    // A communication start answered with an error status: the device runs
    // its firmware updater (AbortFirmwareUpdate to the caller).
    static bool startRefused(eAppStEd value, AppError result);
    // The firmware transfer's frames, shared with the older series (which
    // always puts report ID 0): the image announcement (size and its
    // CRC-16), and one block of at most kFirmwareBlockMax bytes.
    static Data startUpdateFrame(std::uint8_t reportID, std::int64_t size, std::int64_t addInfo);
    static Data firmwareBlockFrame(std::uint8_t reportID, std::int64_t index,
                                   std::span<const std::uint8_t> block);
    // NoError when the first reply echoes the block index, else RecvBadParamStore.
    static AppError blockEchoed(const std::vector<Data>& replies, std::int64_t index);

    // Decodes a device-information reply as CMD_GetDeviceInfo does, given the
    // transaction's result: NoError for the current form, RecvBadLengthStore or
    // RecvErrorStore for the older forms. Returns the command's result.
    static AppError decodeDeviceInfo(AppError result, const std::vector<Data>& replies,
                                     Text& modelNumber, Text& firmwareVersion,
                                     Text& firmwareVersionCmp);

  protected:
    // A zero-filled frame for `command` with `length` data bytes announced;
    // the report ID follows the open device's transport.
    Data makeFrame(std::uint8_t command, std::uint8_t length) const;
    // The report ID of frames to the open device: by its transport.
    std::uint8_t reportID() const;
    // Sends a frame that expects one reply with `replyLength` data bytes.
    AppError sendCommand(std::string_view label, const Data& frame, int replyLength,
                         std::vector<Data>& replies);
    // A command whose reply carries no data: `data` follows the length byte.
    // NoError without sending when no device is open.
    AppError sendWithoutReplyData(std::string_view label, std::uint8_t command,
                                  std::span<const std::uint8_t> data = {});

  private:
    // Waits until no other transaction of this object runs; false when it is
    // this thread's own (nested) or it does not end by `deadline`.
    bool takeTurn(double deadline);
    void releaseTurn();
    // The main window's polling may go on: the transaction has ended.
    static void endPollingSuspend();

    std::atomic<bool> isRunRerirezing_{false};
    std::atomic<std::thread::id> runner_{};
};

}  // namespace kalvero
