/*
 * Builds device definition archives for tests and gives them places to live. A DefinitionSpec
 * becomes an XML document, which writeDefinition packs into an archive at a path, usually one from
 * FixtureResources::profile or sharedDefinition. FixtureResources changes an environment variable
 * of the whole process, so it has to outlive the code that looks resources up.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Folders.h"
#include "resources/definitions/ResourcePacker.h"

namespace kalvero::test {

// One device definition as a fixture writes it.
struct DefinitionSpec {
    std::string type = "Keyboard";
    // Model and version have no default; a test fills them in, or their elements stay empty.
    std::string model;
    std::string version;  // ProfileVersion
    std::string vendor = "4B56";
    std::string product = "0100";
    bool multiDeviceModel = false;
};

// Values are inserted without escaping, so they must not contain "&" or "<". The model serves
// three elements: a model "X" gives the name "X fixture", the extension "X" and the model number
// "X".
inline std::string definitionDocument(const std::string& root, const DefinitionSpec& d) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + "><Type>" + d.type +
           "</Type><Name>" + d.model + " fixture</Name><ProfileExt>" + d.model +
           "</ProfileExt><ProfileVersion>" + d.version + "</ProfileVersion><VendorID>" + d.vendor +
           "</VendorID><ProductID>" + d.product + "</ProductID><ModelNumber>" + d.model +
           "</ModelNumber><MultiDeviceModel>" + (d.multiDeviceModel ? "true" : "false") +
           "</MultiDeviceModel></" + root + ">\n";
}

// Writes a definition archive; a ".mou" gets the mouse's member "Profile.xml",
// anything else the keyboards' "profile.xml".
inline void writeDefinition(const std::string& path, const DefinitionSpec& d) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The extension picks both the member name and the root element, so the two agree. The
    // comparison is by case.
    const bool mouse = std::filesystem::path(path).extension() == ".mou";
    const std::string error = resgen::ResourcePacker::pack(
        path,
        {{mouse ? "Profile.xml" : "profile.xml",
          definitionDocument(mouse ? "MouseProfile" : "KeyboardProfile", d)}},
        {});
    // pack returns an empty text on success. A failure ends this helper, while the calling test
    // goes on.
    ASSERT_EQ(error, "");
}

// Points the programs' resources at a folder of the test for its lifetime.
class FixtureResources {
  public:
    explicit FixtureResources(const std::string& folder) : folder_(folder) {
        const char* old = std::getenv("KALVERO_RESOURCES");
        // Copied before setenv, which may invalidate the pointer from getenv; an unset variable
        // gives a null pointer, which a string cannot be built from.
        old_ = old != nullptr ? old : "";
        std::filesystem::create_directories(folder + "/Profile");
        ::setenv("KALVERO_RESOURCES", folder.c_str(), 1);
    }
    ~FixtureResources() { ::setenv("KALVERO_RESOURCES", old_.c_str(), 1); }
    // A copy's destructor would put the old folder back while the original is still in use.
    FixtureResources(const FixtureResources&) = delete;
    FixtureResources& operator=(const FixtureResources&) = delete;

    std::string profile(const std::string& name) const { return folder_ + "/Profile/" + name; }

  private:
    std::string folder_;
    std::string old_;
};

// A file in the computer-wide definition folder.
inline std::string sharedDefinition(const std::string& name) {
    // Gives the path alone; writeDefinition creates the folder when it is missing.
    return platform::Folders::computerSharedFolder() + "/" + name;
}

}  // namespace kalvero::test
