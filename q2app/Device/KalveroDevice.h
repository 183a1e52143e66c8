#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CommonSource/Device/KalveroDevice.h"
#include "q2app/Device/HidDevice.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// The command protocol of the older keyboards and the mouse: the 65-byte frame
// of the suite, and KalveroIoControl, the one transaction every older command
// goes through (spacing, send, reply checks with the packet flags, up to three
// attempts after read time-outs only).
class KalveroDevice : public HidDevice {
  public:
    using Text = std::optional<std::string>;
    using Shared = kalvero::KalveroDevice;
    using eAppStEd = Shared::eAppStEd;

    // The frame layout and command codes are the suite's.
    static constexpr std::uint8_t SIG_SEND = Shared::SIG_SEND;
    static constexpr std::uint8_t SIG_RCV = Shared::SIG_RCV;
    static constexpr std::uint8_t CMDC_STARTEND = Shared::CMDC_STARTEND;
    static constexpr std::uint8_t CMDC_GETKBDINF = Shared::CMDC_GETKBDINF;
    static constexpr std::uint8_t CMDC_SETINITIAL = Shared::CMDC_SETINITIAL;
    static constexpr std::uint8_t CMDC_SAVESETTING = Shared::CMDC_SAVESETTING;
    static constexpr std::uint8_t CMDC_REBOOTFORUPDATE = Shared::CMDC_REBOOTFORUPDATE;
    static constexpr std::uint8_t CMDC_STARTUPDATE = Shared::CMDC_STARTUPDATE;
    static constexpr std::uint8_t CMDC_SENDFWDATAE = Shared::CMDC_SENDFWDATAE;
    static constexpr std::uint8_t CMDC_ENDUPDATE = Shared::CMDC_ENDUPDATE;
    static constexpr int SDO_HEAD = Shared::SDO_HEAD;
    static constexpr int SDO_SIG_L = Shared::SDO_SIG_L;
    static constexpr int SDO_SIG_H = Shared::SDO_SIG_H;
    static constexpr int SDO_CMD = Shared::SDO_CMD;
    static constexpr int SDO_FLG = Shared::SDO_FLG;
    static constexpr int SDO_LEN = Shared::SDO_LEN;
    static constexpr int SDO_DAT_1 = Shared::SDO_DAT_1;
    static constexpr int SSZ_TOTAL = Shared::SSZ_TOTAL;
    static constexpr int RDO_STS = Shared::RDO_STS;
    static constexpr int RDO_FLG = Shared::RDO_FLG;
    static constexpr int RDO_LEN = Shared::RDO_LEN;
    static constexpr int RDO_DAT = Shared::RDO_DAT;
    static constexpr int RDO_DAT_2 = Shared::RDO_DAT_2;
    static constexpr int RCV_STS_NORMAL = Shared::RCV_STS_NORMAL;
    static constexpr int RSZ_TOTAL = Shared::RSZ_TOTAL;
    static constexpr std::uint8_t SRF_NOT_CONTINUE = Shared::SRF_NOT_CONTINUE;
    static constexpr std::uint8_t SRF_CONTINUE_1ST = Shared::SRF_CONTINUE_1ST;
    static constexpr std::uint8_t SRF_CONTINUE_PRG = Shared::SRF_CONTINUE_PRG;
    static constexpr std::uint8_t SRF_CONTINUE_END = Shared::SRF_CONTINUE_END;
    static constexpr std::uint8_t SRF_LED_REFLECT = Shared::SRF_LED_REFLECT;
    static constexpr std::uint8_t SRF_LED_NOT_INDICATE = Shared::SRF_LED_NOT_INDICATE;
    static constexpr int RetryMaxCount = Shared::RetryMaxCount;
    // Pause after a read time-out before the next attempt.
    static constexpr double kReadTimeoutPause = 1.0;
    // How often, and how long each time, a command for the mouse on its
    // sensor tab waits for a running one of the same object before it skips.
    static constexpr int kSensorTabWaitPasses = 20;
    static constexpr double kSensorTabWaitPass = 0.5;

    KalveroDevice() = default;

    // True while a transaction of this object runs (the mouse tabs' polling
    // skips a poll then).
    bool isRunRerirezing() const { return isRunRerirezing_; }

    // The flag of packet `index` (0-based) of `count`: SRF_NOT_CONTINUE for a
    // single packet, else index + 1 plus 0x40, 0x80 or 0xC0 for the first, a
    // middle and the last one.
    static std::uint8_t packetFlag(std::size_t index, std::size_t count);

    // One command: `sendBuffer` is the 65-byte frame, `recvCount` the data
    // length each expected reply must carry. `recvBuffer` receives the stored
    // replies (a 0 byte, then the report) of the attempt that was checked.
    // Skipped, nothing sent and `recvBuffer` as it was, when another
    // transaction of this object is under way on this thread's stack.
    AppError KalveroIoControl(std::string_view label, const std::optional<Data>& sendBuffer,
                              std::vector<Data>& recvBuffer, const std::vector<int>& recvCount);

    AppError CMD_StartEnd(eAppStEd value);
    // Model number, firmware version and its comparable form; all absent
    // unless the reply is understood.
    AppError CMD_GetDeviceInfo(Text& modelNumber, Text& firmwareVersion, Text& firmwareVersionCmp);
    // Commands whose reply carries no data.
    AppError CMD_FactorySetting() {
        return sendWithoutReplyData("FactorySetting", CMDC_SETINITIAL);
    }
    AppError CMD_RegistSetting() { return sendWithoutReplyData("RegistSetting", CMDC_SAVESETTING); }
    AppError CMD_RebootForUpdate() {
        return sendWithoutReplyData("RebootForUpdate", CMDC_REBOOTFORUPDATE);
    }
    AppError CMD_StartUpdate(std::int64_t size, std::int64_t addInfo);
    // At most 57 bytes; the device must echo the block index.
    AppError CMD_SendFwData(std::int64_t index, std::span<const std::uint8_t> writeBuffer);
    AppError CMD_EndUpdate() { return sendWithoutReplyData("EndUpdate", CMDC_ENDUPDATE); }
    // Opens the device at `location` just long enough to read its information;
    // closed afterwards whatever happened.
    AppError kdGetDeviceInfo(std::uint32_t location, Text& modelNumber, Text& firmwareVersion,
                             Text& firmwareVersionCmp);

    // What a device says of itself.
    struct Identity {
        Text modelNumber;
        Text firmwareVersion;
        Text firmwareVersionCompare;
    };
    // How an entry takes up a device: ends a running use, reopens the
    // transport at `location`, starts the use and, when the start succeeded or
    // the device sits in its updater (AbortFirmwareUpdate), reads its
    // identity. `identity` is set when the identity was read (also when the
    // read failed: then absent texts). The first failure, else the start's result.
    AppError beginUse(std::int64_t location, std::optional<Identity>& identity);

  protected:
    // A zeroed frame with the signature, `command`, flag 0 and `length`.
    static Data makeFrame(std::uint8_t command, std::uint8_t length);
    // A command whose single reply carries `replyLength` data bytes; NoError
    // without sending when no device is open.
    AppError sendSingle(std::string_view label, const Data& frame, int replyLength,
                        std::vector<Data>& replies);
    // A command with `data` after its length byte and a reply without data.
    AppError sendWithoutReplyData(std::string_view label, std::uint8_t command,
                                  std::span<const std::uint8_t> data = {});

  private:
    // A mouse on its sensor tab lets a running command end first (bounded).
    void waitForSensorTab();

    std::atomic<bool> isRunRerirezing_{false};
};

}  // namespace kalvero::q2
