/*
 * Keeps a list of HID interfaces in step with the hidraw nodes that udev reports. enumerate()
 * builds a fresh snapshot; rescan() compares it with entries_ by key and announces the difference.
 * Both devices() and the monitor thread go through rescan(), so a change is announced by whichever
 * sees it first. scanMutex_ covers a whole rescan and is taken before mutex_, which guards only
 * the list.
 */
#include "platform/hid/LinuxHidBackend.h"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/LogSink.h"
#include "platform/hid/HidrawDeviceIo.h"
#include "platform/hid/HidrawNode.h"

namespace kalvero::platform {
namespace {

// libudev returns null for an absent property or path, and a std::string cannot be built from
// null.
std::string text(const char* value) {
    return value != nullptr ? value : "";
}

// A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string property(udev_device* device, const char* key) {
    return text(udev_device_get_property_value(device, key));
}

}  // namespace

LinuxHidBackend::LinuxHidBackend() : udev_(udev_new()) {
    if (udev_ == nullptr) {
        LogSink::standardOutput("hidraw: cannot use udev; no devices will be found");
    }
}

LinuxHidBackend::~LinuxHidBackend() {
    // watch() uses monitor_ and its rescans use udev_, so the thread must have ended before either
    // is released. It is not joinable when watching never started.
    if (monitorThread_.joinable()) {
        stop_.stop();
        monitorThread_.join();
    }
    if (monitor_ != nullptr) {
        udev_monitor_unref(monitor_);
    }
    if (udev_ != nullptr) {
        udev_unref(udev_);
    }
}

std::vector<LinuxHidBackend::Found> LinuxHidBackend::enumerate() {
    std::vector<Found> found;
    if (udev_ == nullptr) {
        return found;
    }
    udev_enumerate* enumeration = udev_enumerate_new(udev_);
    udev_enumerate_add_match_subsystem(enumeration, "hidraw");
    udev_enumerate_scan_devices(enumeration);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration)) {
        udev_device* node = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        // The node can vanish between the scan and this lookup.
        if (node == nullptr) {
            continue;
        }
        // The parent belongs to node and is no reference of our own: it is not released here and
        // must not be used after node is.
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(node, "hid", nullptr);
        if (hid != nullptr) {
            HidrawNode info;
            info.devNode = text(udev_device_get_devnode(node));
            info.nodeSysPath = text(udev_device_get_syspath(node));
            info.hidSysPath = text(udev_device_get_syspath(hid));
            info.hidID = property(hid, "HID_ID");
            info.hidName = property(hid, "HID_NAME");
            info.hidUniq = property(hid, "HID_UNIQ");
            info.hidPhys = property(hid, "HID_PHYS");
            info.reportDescriptor = readFile(info.hidSysPath + "/report_descriptor");
            auto properties = info.properties();
            if (properties && !info.devNode.empty()) {
                found.push_back(
                    Found{info.devNode + "|" + info.hidSysPath, std::move(*properties)});
            }
        }
        udev_device_unref(node);
    }
    udev_enumerate_unref(enumeration);
    return found;
}

void LinuxHidBackend::rescan() {
    std::lock_guard scanLock(scanMutex_);
    std::vector<Found> found = enumerate();
    std::vector<std::shared_ptr<HidInterface>> added;
    std::vector<std::shared_ptr<HidInterface>> removed;
    {
        std::lock_guard lock(mutex_);
        std::vector<Entry> next;
        for (Found& item : found) {
            auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const Entry& e) { return e.key == item.key; });
            // A known device keeps its HidInterface, so those who hold it share the listed one.
            // Taking it out of entries_ leaves only the vanished ones there: with A and B listed
            // and B and C found, next becomes B and C, A is removed and C is added.
            if (it != entries_.end()) {
                next.push_back(std::move(*it));
                entries_.erase(it);
                continue;
            }
            const HidDeviceProperties& p = item.properties;
            auto io = std::make_unique<HidrawDeviceIo>(
                p.path, p.numberedReports, static_cast<std::size_t>(p.maxInputReportSize));
            next.push_back(Entry{item.key, std::make_shared<HidInterface>(p, std::move(io))});
            added.push_back(next.back().device);
        }
        for (Entry& gone : entries_) {
            removed.push_back(gone.device);
        }
        entries_ = std::move(next);
    }
    // scanMutex_ is still held, so the events of two rescans cannot mix. Removals go first, so a
    // replugged device is reported gone before its successor appears.
    for (const auto& device : removed) {
        notifyRemoved(device);
    }
    for (const auto& device : added) {
        notifyAdded(device);
    }
}

std::vector<std::shared_ptr<HidInterface>> LinuxHidBackend::devices() {
    // Scans first, so the result is current even when no monitor is running.
    rescan();
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<HidInterface>> result;
    for (const Entry& entry : entries_) {
        result.push_back(entry.device);
    }
    return result;
}

bool LinuxHidBackend::startWatching() {
    if (udev_ == nullptr) {
        return false;
    }
    // The "udev" source sends events after udev has applied its rules. The filter has to be set
    // before receiving is enabled. What a failed start leaves in monitor_ is released by the
    // destructor.
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0 || !stop_.valid()) {
        LogSink::standardOutput("hidraw: cannot watch for devices being plugged in or out");
        return false;
    }
    const int monitorFd = udev_monitor_get_fd(monitor_);
    monitorThread_ = std::thread([this, monitorFd] { watch(monitorFd); });
    return true;
}

void LinuxHidBackend::watch(int monitorFd) {
    while (stop_.waitReadable(monitorFd)) {
        // Take every pending event, then bring the list up to date once.
        while (udev_device* event = udev_monitor_receive_device(monitor_)) {
            udev_device_unref(event);
        }
        // The events serve only as a wake-up: their contents are dropped and the scan finds what
        // changed.
        rescan();
    }
}

}  // namespace kalvero::platform
