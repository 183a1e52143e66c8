#pragma once

namespace kalvero::q3 {

// The three groups of function panes: the dashboard, the APC pane and the
// remap pane.
enum class PanelGroup { MyKALVERO, APC, REMAP };

}  // namespace kalvero::q3
