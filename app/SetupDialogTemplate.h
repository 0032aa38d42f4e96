// Resource 101: the start-up dialog's template (the program's resource
// script), and the ids of its controls.
#pragma once

#include "platform/win32/DialogTemplate.h"

constexpr WORD kSetupDialogResource = 101;

constexpr int kResolutionComboId = 1001;
constexpr int kVsyncCheckId = 1002;
constexpr int kFullscreenCheckId = 1003;
constexpr int kResolutionLabelId = 1004;
constexpr int kCreditLineId = 1005;
constexpr int kUnderlineId = 1006;
constexpr int kAdapterLabelId = 1007;
constexpr int kOutputLabelId = 1008;
// The two buttons are IDOK ("Demo!") and IDCANCEL ("Don't...").

const DialogTemplate& SetupDialogTemplate();
