#pragma once
#include "common/DialogPlan.h"

namespace zk {

// The help window, «Справка по программе»: the goal and the rules of the game
// in a read-only memo beside a small picture, and one button that closes it.
// Its caption and text name the program's title, so the plan is made once the
// title is set. Neither Esc nor Enter on the memo closes it; Enter or space on
// its button do, as the close box does.
TDialogPlan HelpWindowPlan();

} // namespace zk
