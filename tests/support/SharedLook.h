#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "platform/core/Folders.h"

namespace kalvero::test {

// The look the suite's programs read from the shared settings when they
// start: English and `theme`, written to a new Common.ini in the shared
// folder.
inline ::testing::AssertionResult chooseSharedLook(AppTheme theme) {
    const std::string folder = *platform::Folders::sharedFolder();
    std::filesystem::create_directories(folder);
    CommonProfileFile common;
    common.language = AppLanguage::English;
    common.theme = theme;
    if (AppUtil::saveProfile(folder + "/Common.ini", common, "profile.xml") != AppError::NoError) {
        return ::testing::AssertionFailure() << "Common.ini could not be written in " << folder;
    }
    return ::testing::AssertionSuccess();
}

// The suffix of a picture's name in `theme`: none in the light theme, whose
// pictures came first, "-dark" in the dark one.
inline std::string lookSuffix(AppTheme theme) { return theme == AppTheme::Dark ? "-dark" : ""; }

}  // namespace kalvero::test
