#pragma once

#include <optional>
#include <string>

#include "CommonSource/XML/CommonProfile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// The member "profile.xml" of Common.ini: root "CommonProfile" with
// "Language", "Theme" and "UserName". Reads into a CommonProfile; writes
// from a CommonProfileFile.
class CommonProfileXML : public XmlRecordReader {
  public:
    // The document with LF line ends.
    static std::optional<std::string> construct(const CommonProfileFile& profile);

    CommonProfile profile;

  protected:
    void elementText(const std::string& key, const std::string& text) override;
};

}  // namespace kalvero
