/*
 * Rewrites a fixed set of keys on a keyboard with Mac key codes. The constructor builds one table
 * for each of four layouts, and the keyboard's layout type picks the table to apply. Each row
 * gives a key number with one code for the normal layers and one for the function layers, and
 * these go to the keyboard through its own keymap setter, one key and layer at a time. The
 * keyboard must therefore have its layout type, its feature flags and its memory map loaded before
 * this runs.
 */
#include "CommonSource/Device/MacKeymapExecutor.h"

namespace kalvero {
namespace {

using Row = MacKeymapExecutor::Row;

// Codes of the presets (HID keyboard usages, consumer usages and vendor codes).
constexpr int kNone = 0x0000;
constexpr int kLCtrl = 0x00E0;
constexpr int kLShift = 0x00E1;
constexpr int kLAlt = 0x00E2;
constexpr int kLGui = 0x00E3;
constexpr int kRCtrl = 0x00E4;
constexpr int kRShift = 0x00E5;
constexpr int kRAlt = 0x00E6;
constexpr int kRGui = 0x00E7;
constexpr int kCapsLock = 0x0039;
constexpr int kLang1 = 0x0090;
constexpr int kLang2 = 0x0091;
constexpr int kFn = 0x1000;
constexpr int kApcUp = 0x1020;
constexpr int kPairRun = 0x10A0;
constexpr int kF13 = 0x0068;
constexpr int kF14 = 0x0069;
constexpr int kF15 = 0x006A;
constexpr int kF16 = 0x006B;
constexpr int kF17 = 0x006C;
constexpr int kF18 = 0x006D;
constexpr int kF19 = 0x006E;
constexpr int kMute = 0xC0E2;
constexpr int kVolDown = 0xC0EA;
constexpr int kVolUp = 0xC0E9;
constexpr int kEsc = 0x0029;
constexpr int kGrave = 0x0035;
constexpr int kTab = 0x002B;
constexpr int kBackSpace = 0x002A;
constexpr int kEnter = 0x0028;
constexpr int kApp = 0x0065;
constexpr int kNumLock = 0x0053;

// Rows hold the key number, the normal code and the function code. A zero code is written like any
// other, so it replaces whatever the function layer held for that key. Modifiers and Fn carry the
// same code on both layers, so they keep their meaning while the function layer is active.
std::vector<Row> jpFull() {
    return {{30, kLCtrl, kLCtrl},    {58, kCapsLock, kNone}, {68, kLAlt, kLAlt},
            {60, kLGui, kLGui},      {65, kLang2, kNone},    {66, kLang1, kNone},
            {67, kRGui, kRGui},      {70, kRCtrl, kRCtrl},   {64, kFn, kFn},
            {124, kF13, kNone},      {125, kF14, kNone},     {126, kF15, kNone},
            {75, kFn, kFn},          {71, kF16, kMute},      {72, kF17, kVolDown},
            {73, kF18, kVolUp},      {74, kF19, kApcUp},     {110, kEsc, kPairRun},
            {1, kGrave, kNone},      {16, kTab, kNone},      {44, kLShift, kLShift},
            {15, kBackSpace, kNone}, {43, kEnter, kNone},    {57, kRShift, kRShift},
            {62, kRAlt, kApp},       {90, kNumLock, kNone}};
}

// Leaves out keys 71 to 74 and 90 of the full-size table. Key 74 carried the APC code on its
// function layer there, so here key 126 takes it in place of an empty function code.
std::vector<Row> jpTkl() {
    // Key 62 stands twice with the same codes; the second row changes nothing.
    return {{30, kLCtrl, kLCtrl},    {58, kCapsLock, kNone}, {68, kLAlt, kLAlt},
            {60, kLGui, kLGui},      {65, kLang2, kNone},    {66, kLang1, kNone},
            {67, kRGui, kRGui},      {62, kRAlt, kApp},      {70, kRCtrl, kRCtrl},
            {64, kFn, kFn},          {124, kF13, kNone},     {125, kF14, kNone},
            {126, kF15, kApcUp},     {75, kFn, kFn},         {110, kEsc, kPairRun},
            {1, kGrave, kNone},      {16, kTab, kNone},      {44, kLShift, kLShift},
            {15, kBackSpace, kNone}, {43, kEnter, kNone},    {57, kRShift, kRShift},
            {62, kRAlt, kApp}};
}

// Key 62 is right GUI here but right Alt in the Japanese tables; right Alt sits on key 69 instead.
// Keys 65 to 67, which hold the two language codes and right GUI there, have no row.
std::vector<Row> usFull() {
    return {{30, kLCtrl, kLCtrl}, {58, kCapsLock, kNone}, {68, kLAlt, kLAlt},
            {60, kLGui, kLGui},   {62, kRGui, kApp},      {69, kRAlt, kRAlt},
            {70, kRCtrl, kRCtrl}, {64, kFn, kFn},         {124, kF13, kNone},
            {125, kF14, kNone},   {126, kF15, kNone},     {75, kFn, kFn},
            {71, kF16, kMute},    {72, kF17, kVolDown},   {73, kF18, kVolUp},
            {74, kF19, kApcUp},   {110, kEsc, kPairRun},  {1, kGrave, kNone},
            {16, kTab, kNone},    {44, kLShift, kLShift}, {15, kBackSpace, kNone},
            {43, kEnter, kNone},  {57, kRShift, kRShift}, {90, kNumLock, kNone}};
}

// The full-size US table without keys 71 to 74 and 90, again with the APC code moved to the
// function layer of key 126.
std::vector<Row> usTkl() {
    return {{30, kLCtrl, kLCtrl},   {58, kCapsLock, kNone},  {68, kLAlt, kLAlt},
            {60, kLGui, kLGui},     {62, kRGui, kApp},       {69, kRAlt, kRAlt},
            {70, kRCtrl, kRCtrl},   {64, kFn, kFn},          {124, kF13, kNone},
            {125, kF14, kNone},     {126, kF15, kApcUp},     {75, kFn, kFn},
            {110, kEsc, kPairRun},  {1, kGrave, kNone},      {16, kTab, kNone},
            {44, kLShift, kLShift}, {15, kBackSpace, kNone}, {43, kEnter, kNone},
            {57, kRShift, kRShift}};
}

}  // namespace

MacKeymapExecutor::MacKeymapExecutor()
    : macKeymapJpFull(jpFull()),
      macKeymapJpTkl(jpTkl()),
      macKeymapUsFull(usFull()),
      macKeymapUsTkl(usTkl()) {}

// The pointer refers to a member of this object, so it is valid only as long as the executor
// lives. A layout without a table gives null, which the caller must check.
const std::vector<Row>* MacKeymapExecutor::presetFor(Q3_KeyboardLayoutType layout) const {
    switch (layout) {
        case Q3_KeyboardLayoutType::JPFull:
            return &macKeymapJpFull;
        case Q3_KeyboardLayoutType::USFull:
            return &macKeymapUsFull;
        case Q3_KeyboardLayoutType::JPTKL:
            return &macKeymapJpTkl;
        case Q3_KeyboardLayoutType::USTKL:
            return &macKeymapUsTkl;
        default:
            return nullptr;
    }
}

// Applies the table row by row, and each row to every selected layer. Keys without a row keep
// their codes. A call that fails does not end the loop, so the other keys are still set, and the
// caller gets no result to tell a partial run from a full one.
void MacKeymapExecutor::execute(KeyboardEntryQ3& keyboard) const {
    const std::vector<Row>* preset = presetFor(keyboard.keyboardLayoutType);
    if (preset == nullptr) {
        return;
    }
    std::vector<Q3_KeymapSide> sides = {Q3_KeymapSide::A_Normal, Q3_KeymapSide::A_Function,
                                        Q3_KeymapSide::B_Normal, Q3_KeymapSide::B_Function};
    // Layers C and D are added only when the firmware reports third-generation APC. A full-size
    // Japanese table of 26 rows then makes 208 setter calls instead of 104.
    if (keyboard.keyboardSupport_3rdGenAPC) {
        sides.insert(sides.end(), {Q3_KeymapSide::C_Normal, Q3_KeymapSide::C_Function,
                                   Q3_KeymapSide::D_Normal, Q3_KeymapSide::D_Function});
    }
    const auto isFunctionLayer = [](Q3_KeymapSide side) {
        return side == Q3_KeymapSide::A_Function || side == Q3_KeymapSide::B_Function ||
               side == Q3_KeymapSide::C_Function || side == Q3_KeymapSide::D_Function;
    };
    // Each row's page goes out before the next row. A failed write is not
    // retried here; the page still differs from its written copy, so the next
    // write of that page sends it again.
    for (const Row& row : *preset) {
        for (const Q3_KeymapSide side : sides) {
            // Key 71 of a full-size table, for example, gets F16 on the normal layers and mute on
            // the function layers. The largest code in the tables is 0xC0EA, so the cast to 16
            // bits loses nothing.
            const int code = isFunctionLayer(side) ? row.keyCodeFn : row.keyCodeNormal;
            keyboard.Q3_SetKeymapCode(side, row.keyNumber, static_cast<std::uint16_t>(code));
        }
    }
}

}  // namespace kalvero
