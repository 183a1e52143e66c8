/*
 * Sends each dialog class through the same termination check, using a table that pairs a class
 * name with a factory. The parameterized test hands one row at a time to the shared helper, with
 * the keyboard fixture already set up. A separate test compares the table's names with the dialog
 * classes found under the two source folders, so the table and the program cannot drift apart.
 */
#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/ImageSelect/DialogImageSelect.h"
#include "q3app/Dialog/DialogAccessorySettings.h"
#include "q3app/Dialog/DialogDeviceReset.h"
#include "q3app/Dialog/DialogEcoModeCustom.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/Dialog/DialogFirmwareCheck.h"
#include "q3app/Dialog/DialogMacroEditor.h"
#include "q3app/Dialog/DialogMacroEditorEvent.h"
#include "q3app/Dialog/DialogPreview.h"
#include "q3app/Dialog/DialogPrint.h"
#include "q3app/Dialog/DialogProfileManager.h"
#include "q3app/Dialog/DialogSettings.h"
#include "q3app/Dialog/DialogShortcutEditor.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "q3app/Dialog/MacroParamManager.h"
#include "q3app/FunctionPanel/DialogApcUserCustomEditor.h"
#include "support/DialogUnderSignal.h"

namespace kalvero::test {
namespace {

// Every dialog class of KALVERO Q3 Software and of the shared controls (the
// message box, the picture chooser), as its opener builds it over a
// connected keyboard.
const std::vector<DialogRow> kEveryDialog = {
    {"DialogAccessorySettings", [] { return std::make_shared<DialogAccessorySettings>(); }},
    {"DialogApcUserCustomEditor", [] { return std::make_shared<q3::DialogApcUserCustomEditor>(); }},
    {"DialogDeviceReset", [] { return std::make_shared<DialogDeviceReset>(); }},
    {"DialogEcoModeCustom", [] { return std::make_shared<DialogEcoModeCustom>(); }},
    {"DialogEditText", [] { return std::make_shared<DialogEditText>(); }},
    {"DialogFirmwareCheck", [] { return std::make_shared<DialogFirmwareCheck>(); }},
    {"DialogImageSelect", [] { return std::make_shared<DialogImageSelect>(16, 9, true); }},
    {"DialogMacroEditor",
     [] {
         // The manager is created in place and nothing else in the table holds it. With 8 macros,
         // index 1 is in range.
         return std::make_shared<DialogMacroEditor>(std::make_shared<MacroParamManager>(8, 48), 1);
     }},
    {"DialogMacroEditorEvent",
     [] {
         // Add mode starts without an existing event, so both optional arguments are empty.
         return std::make_shared<DialogMacroEditorEvent>(MacroEventType::down, std::nullopt,
                                                         std::nullopt,
                                                         DialogMacroEditorEvent::EventMode::add);
     }},
    {"DialogMessageBox",
     [] { return std::make_shared<DialogMessageBox>("ApplicationExitCheck", "Yes", "No"); }},
    {"DialogPreview",
     [] {
         // The preview pulls its data through three callbacks, and fixed answers here take the
         // place of a running heatmap.
         return std::make_shared<DialogPreview>(
             AppParam::PreviewMode::Heatmap,
             DialogPreview::Sources{[](bool, double) {
                                        QImage picture(800, 260, QImage::Format_ARGB32);
                                        // A new QImage has uninitialized pixels, so it is filled
                                        // before being handed over.
                                        picture.fill(Qt::darkBlue);
                                        return std::optional<QImage>(picture);
                                    },
                                    [](std::uint64_t& total) {
                                        // The total is an out parameter and has to be set even
                                        // though the ranking is empty.
                                        total = 0;
                                        return std::vector<DialogPreview::RankEntry>{};
                                    },
                                    [] { return std::string("KALVERO Test"); }});
     }},
    {"DialogPrint", [] { return std::make_shared<DialogPrint>(); }},
    {"DialogProfileManager", [] { return std::make_shared<DialogProfileManager>(); }},
    {"DialogSettings", [] { return std::make_shared<q3::DialogSettings>(); }},
    {"DialogShortcutEditor", [] { return std::make_shared<DialogShortcutEditor>(); }},
};

// The fixture already brings in the GoogleTest base class, so only the parameter interface is
// added. The table is built during static initialization, before any SetUp has run; its factories
// let each dialog be constructed later, inside the test.
class EveryDialog : public KeyboardDialogTest, public ::testing::WithParamInterface<DialogRow> {};

TEST_P(EveryDialog, SigtermEndsItAsCancelAndTheProgramQuits) {
    expectEndsAsCancelOnSigterm(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, EveryDialog, ::testing::ValuesIn(kEveryDialog), dialogRowName);

// A dialog class added to the program joins the table, or this fails.
TEST(EveryDialogTable, HoldsEveryDialogClassOfTheProgram) {
    // Equality works both ways: a class without a row fails, and so does a row whose class is
    // gone.
    EXPECT_EQ(namesOf(kEveryDialog), dialogClassesIn({"q3app", "CommonSource"}));
}

}  // namespace
}  // namespace kalvero::test
