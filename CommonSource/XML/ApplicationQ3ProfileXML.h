/*
 * Joins the shared settings reader to ApplicationQ3Profile for both directions. construct turns a
 * profile into document text, or returns no value when it has none to give. Reading runs through
 * the base template, which reaches this type's own groups and values through the protected
 * overrides.
 */
#pragma once

#include <optional>
#include <string>

#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/SettingsXMLReader.h"

namespace kalvero {

// The member "profile.xml" of Application.KVSW.ini, root "ApplicationProfile".
class ApplicationQ3ProfileXML : public SettingsXMLReader<ApplicationQ3Profile> {
  public:
    // The document with LF line ends.
    static std::optional<std::string> construct(const ApplicationQ3Profile& profile);

    bool isKeyMappingOtherGroup = false;

  protected:
    bool startOwnGroup(std::string_view elementName) override;
    void endOwnGroup(std::string_view elementName) override;
    bool readOwnGroupText(const std::string& key, const std::string& text) override;
    void readOwn(const std::string& key, const std::string& text) override;
    FunctionTab readFunctionTab(const std::string& text) const override;
};

}  // namespace kalvero
