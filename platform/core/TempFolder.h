#pragma once

#include <string>

namespace kalvero::platform {

// A private temporary folder (mode 0700, made with mkdtemp) for one operation;
// removed with everything in it when the object goes away.
class TempFolder {
  public:
    // Under $TMPDIR, else /tmp.
    TempFolder();
    // Under `parent`, which must exist.
    explicit TempFolder(const std::string& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&& other) noexcept;

    // False when the folder could not be made; path() is then empty.
    bool valid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

  private:
    void remove();
    std::string path_;
};

}  // namespace kalvero::platform
