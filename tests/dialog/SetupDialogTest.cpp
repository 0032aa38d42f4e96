// The start-up dialog's procedure on resource 101, run by the dialog manager
// without a display: filled from a scripted enumeration, or from the headless
// DXGI output, and answered through the user's actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SetupDialog.h"
#include "tests/dialog/ScriptedSetup.h"
#include "platform/win32/Keys.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Platform.h"

namespace {

// Opens the start-up dialog, acts on it as the user and compares the controls with the global
// TheSetupResult(). RunScripted uses scripted::Procedure, which fills the dialog from the scripted
// enumeration, desktop and preset on WM_INITDIALOG and passes other messages to
// SetupDialogProcedure. Scripted values must therefore be set before the dialog is run, and SetUp
// resets them for each test. The last two tests use the real procedure on the headless display and
// check the template itself.
std::wstring Text(HWND dialog, int id) {
  wchar_t buffer[256];
  GetDlgItemTextW(dialog, id, buffer, 256);
  return buffer;
}

// Reads the list back through messages, in list order. CB_GETLBTEXT is not told the buffer's size,
// so an entry must fit in 64 characters with its terminator.
std::vector<std::wstring> Items(HWND dialog) {
  std::vector<std::wstring> items;
  const auto count = SendDlgItemMessageW(dialog, kResolutionComboId, CB_GETCOUNT, 0, 0);
  // The count is signed: CB_ERR would be -1 and give an empty result.
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t buffer[64];
    SendDlgItemMessageW(dialog, kResolutionComboId, CB_GETLBTEXT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(buffer));
    items.emplace_back(buffer);
  }
  return items;
}

LRESULT Checked(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0); }

class SetupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadless(true);
    // The result and the scripted inputs are statics that outlive a test, so they have to be put
    // back each time.
    scripted::Reset();
  }
  void TearDown() override { platform::SetDialogAutomation(nullptr); }

  // Runs resource 101 with the scripted start and `user` acting on it.
  INT_PTR RunScripted(std::function<void(HWND)> user) {
    platform::SetDialogAutomation([user](HWND dialog, DLGPROC) { user(dialog); });
    return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kSetupDialogResource), nullptr, scripted::Procedure, 0);
  }
};

// The desktop, 1280 x 720, is the third of the four scripted sizes, hence index 2. The output
// label joins the name and the refresh text, "HDMI-1" and "75".
TEST_F(SetupDialogTest, LabelsListDefaultSelectionAndBothBoxesTicked) {
  RunScripted([](HWND dialog) {
    EXPECT_EQ(Text(dialog, kOutputLabelId), L"HDMI-1 @75Hz");
    EXPECT_EQ(Text(dialog, kAdapterLabelId), L"Test Adapter 9000");
    EXPECT_EQ(Text(dialog, kResolutionLabelId), L"resolution:");
    const std::vector<std::wstring> expected = {L"640 x 480", L"1024 x 768", L"1280 x 720", L"1920 x 1080"};
    EXPECT_EQ(Items(dialog), expected);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kResolutionComboId, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(dialog, kResolutionComboId), L"1280 x 720");
    EXPECT_EQ(Checked(dialog, kVsyncCheckId), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(Checked(dialog, kFullscreenCheckId), static_cast<LRESULT>(BST_CHECKED));
    platform::DialogUserKey(dialog, VK_ESCAPE);
  });
  // Filling the dialog already stores the defaults, so they are there even though Escape was
  // pressed.
  const SetupResult& result = TheSetupResult();
  EXPECT_EQ(result.defaultIndex, 2);
  EXPECT_EQ(result.selectedIndex, 2);
  EXPECT_TRUE(result.vsync);
  EXPECT_TRUE(result.fullscreen);
  ASSERT_EQ(result.resolutionList.size(), 4u);
  EXPECT_EQ(result.resolutionList[3].width, 1920u);
}

// The command line's or the last run's choices replace the defaults where the
// list allows; the default index stays the desktop's.
TEST_F(SetupDialogTest, APresetSelectsItsSizeAndSetsTheBoxes) {
  struct Case {
    const char* what;
    SetupPreset preset;
    LRESULT selected;
    LRESULT vsync, fullscreen;
  };
  // An empty optional leaves the default alone. Sizes select by position in the scripted list: 640
  // x 480 is 0 and 1920 x 1080 is 3, while 800 x 600 is absent and falls back to 2.
  const Case cases[] = {
      {"nothing preset", {}, 2, BST_CHECKED, BST_CHECKED},
      {"a listed size", {Resolution{640, 480}, std::nullopt, std::nullopt}, 0, BST_CHECKED, BST_CHECKED},
      {"an unlisted size keeps the desktop's", {Resolution{800, 600}, std::nullopt, std::nullopt}, 2, BST_CHECKED,
       BST_CHECKED},
      {"windowed without v-sync", {std::nullopt, false, false}, 2, BST_UNCHECKED, BST_UNCHECKED},
      {"all three", {Resolution{1920, 1080}, true, false}, 3, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted::Reset();
    // Has to follow Reset, which clears the preset.
    scripted::Preset() = c.preset;
    RunScripted([&](HWND dialog) {
      EXPECT_EQ(SendDlgItemMessageW(dialog, kResolutionComboId, CB_GETCURSEL, 0, 0), c.selected);
      EXPECT_EQ(Checked(dialog, kVsyncCheckId), c.vsync);
      EXPECT_EQ(Checked(dialog, kFullscreenCheckId), c.fullscreen);
      platform::DialogUserKey(dialog, VK_RETURN);
    });
    // Enter is pressed without touching a control, so these values come from the filling alone.
    const SetupResult& result = TheSetupResult();
    EXPECT_EQ(result.defaultIndex, 2);
    EXPECT_EQ(result.selectedIndex, c.selected);
    EXPECT_EQ(result.vsync, c.vsync == static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(result.fullscreen, c.fullscreen == static_cast<LRESULT>(BST_CHECKED));
  }
}

// The index starts at the stored value and goes up by one for each list entry that differs from
// the desktop in width or height, stopping at the first match. Without a match it ends beyond the
// list: 0 plus two entries gives 2, and the combo box shows no selection. With 2 stored, one
// mismatch before the match gives 3.
TEST_F(SetupDialogTest, DefaultIndexWalk) {
  struct Case {
    const char* what;
    std::vector<Resolution> list;
    Resolution desktop;
    std::int32_t stored;
    std::int32_t expected;
    LRESULT shown;  // CB_GETCURSEL afterwards
  };
  const Case cases[] = {
      {"desktop in the list", {{640, 480}, {1280, 720}}, {1280, 720}, 0, 1, 1},
      {"first entry", {{1280, 720}, {1920, 1080}}, {1280, 720}, 0, 0, 0},
      {"desktop not in the list: the list's size", {{640, 480}, {800, 600}}, {1366, 768}, 0, 2, CB_ERR},
      {"width alone does not match", {{1280, 1024}}, {1280, 720}, 0, 1, CB_ERR},
      {"an empty list keeps the stored index", {}, {1280, 720}, 3, 3, CB_ERR},
      {"the walk starts from the stored index", {{640, 480}, {1280, 720}}, {1280, 720}, 2, 3, CB_ERR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheSetupResult() = SetupResult{};
    // Planted after the result is cleared, since the walk continues from this value.
    TheSetupResult().defaultIndex = c.stored;
    scripted::Enumeration().resolutionList = c.list;
    scripted::Desktop() = c.desktop;
    RunScripted([&](HWND dialog) {
      EXPECT_EQ(SendDlgItemMessageW(dialog, kResolutionComboId, CB_GETCURSEL, 0, 0), c.shown);
      platform::DialogUserKey(dialog, VK_RETURN);
    });
    EXPECT_EQ(TheSetupResult().defaultIndex, c.expected);
    // The selected index copies the default even when the combo box shows nothing, so it can lie
    // outside the list.
    EXPECT_EQ(TheSetupResult().selectedIndex, c.expected);
    EXPECT_TRUE(TheSetupResult().confirmed);
  }
}

TEST_F(SetupDialogTest, AFailedEnumerationShowsEmptyLabels) {
  // A default enumerator has no names, rate or sizes, which stands for an enumeration that failed.
  scripted::Enumeration() = DisplayEnumerator{};
  RunScripted([](HWND dialog) {
    EXPECT_EQ(Text(dialog, kOutputLabelId), L"");  // no " @Hz" without a rate
    EXPECT_EQ(Text(dialog, kAdapterLabelId), L"");
    EXPECT_TRUE(Items(dialog).empty());
    platform::DialogUserKey(dialog, VK_ESCAPE);
  });
  // With no entries to walk over, the stored 0 is kept.
  EXPECT_EQ(TheSetupResult().selectedIndex, 0);
}

// The result is updated as each notification arrives, not gathered up on OK, so it can be checked
// while the dialog is still open.
TEST_F(SetupDialogTest, TheResultFollowsTheControls) {
  RunScripted([](HWND dialog) {
    // A reference to the global, so each check below sees the latest value.
    SetupResult& result = TheSetupResult();
    platform::DialogUserChoose(dialog, kResolutionComboId, 3);
    EXPECT_EQ(result.selectedIndex, 3);
    platform::DialogUserType(dialog, kResolutionComboId, L"800 x 600");
    EXPECT_EQ(result.selectedIndex, 3);  // typing chooses nothing
    platform::DialogUserChoose(dialog, kResolutionComboId, 0);
    EXPECT_EQ(result.selectedIndex, 0);

    platform::DialogUserClick(dialog, kVsyncCheckId);
    EXPECT_FALSE(result.vsync);
    EXPECT_TRUE(result.fullscreen);
    platform::DialogUserClick(dialog, kFullscreenCheckId);
    EXPECT_FALSE(result.fullscreen);
    platform::DialogUserClick(dialog, kVsyncCheckId);
    EXPECT_TRUE(result.vsync);
    // The choices are already stored, but only IDOK marks them as confirmed.
    EXPECT_FALSE(result.confirmed);
    platform::DialogUserClick(dialog, IDOK);
  });
  const SetupResult& result = TheSetupResult();
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.selectedIndex, 0);
  EXPECT_TRUE(result.vsync);
  EXPECT_FALSE(result.fullscreen);
}

TEST_F(SetupDialogTest, EnterConfirmsAndEscapeDontAndClosingCancel) {
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    bool confirmed;
  };
  const Case cases[] = {
      {"Enter", [](HWND d) { platform::DialogUserKey(d, VK_RETURN); }, true},
      {"Demo!", [](HWND d) { platform::DialogUserClick(d, IDOK); }, true},
      {"Escape", [](HWND d) { platform::DialogUserKey(d, VK_ESCAPE); }, false},
      {"Don't...", [](HWND d) { platform::DialogUserClick(d, IDCANCEL); }, false},
      {"closing", [](HWND d) { platform::DialogUserClose(d); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheSetupResult() = SetupResult{};
    // Starts at the opposite of the expected value, so the procedure must write the flag in both
    // directions; a flag left untouched fails the case.
    TheSetupResult().confirmed = !c.confirmed;
    // EndDialog gets 0 either way.
    EXPECT_EQ(RunScripted(c.act), 0);
    EXPECT_EQ(TheSetupResult().confirmed, c.confirmed);
  }
}

// Calls the procedure directly, inside the callback because it needs a live dialog. FALSE for
// WM_CLOSE leaves closing to the dialog manager, which turns it into IDCANCEL. The IDCANCEL call
// comes last because it ends the dialog.
TEST_F(SetupDialogTest, ProcedureResults) {
  RunScripted([](HWND dialog) {
    EXPECT_EQ(SetupDialogProcedure(dialog, WM_COMMAND, MAKEWPARAM(kVsyncCheckId, BN_CLICKED), 0), FALSE);
    EXPECT_EQ(SetupDialogProcedure(dialog, WM_CLOSE, 0, 0), FALSE);
    EXPECT_EQ(SetupDialogProcedure(dialog, WM_KEYDOWN, VK_RETURN, 0), FALSE);
    EXPECT_EQ(SetupDialogProcedure(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0), TRUE);
  });
  EXPECT_FALSE(TheSetupResult().confirmed);
}

TEST_F(SetupDialogTest, FilledFromTheHeadlessDisplay) {
  platform::SetHeadlessDesktopSize(1024, 576);
  platform::SetDialogAutomation([](HWND dialog, DLGPROC procedure) {
    // The automation is handed the same procedure that DialogBoxParamW was given.
    EXPECT_EQ(procedure, &SetupDialogProcedure);
    EXPECT_EQ(Text(dialog, kOutputLabelId), L"Headless display @60Hz");
    EXPECT_FALSE(Text(dialog, kAdapterLabelId).empty());
    // The headless output offers nothing larger than its desktop, so 1024 x 576 is last and
    // selected by default, at index 1.
    const std::vector<std::wstring> expected = {L"640 x 480", L"1024 x 576"};
    EXPECT_EQ(Items(dialog), expected);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kResolutionComboId, CB_GETCURSEL, 0, 0), 1);
    platform::DialogUserKey(dialog, VK_RETURN);
  });
  DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kSetupDialogResource), nullptr, SetupDialogProcedure, 0);
  // The desktop size is kept by the platform beyond this dialog and would otherwise carry over to
  // later tests.
  platform::SetHeadlessDesktopSize(1280, 720);
  EXPECT_TRUE(TheSetupResult().confirmed);
  EXPECT_EQ(TheSetupResult().selectedIndex, 1);
}

TEST_F(SetupDialogTest, TemplateOfResource101) {
  const DialogTemplate& t = SetupDialogTemplate();
  // In dialog units: with base units of 6 x 13, 141 x 105 becomes 212 x 171 pixels.
  EXPECT_EQ(t.cx, 141);
  EXPECT_EQ(t.cy, 105);
  // Titled "Tessary" for the task bar and the window switcher; no system menu.
  EXPECT_EQ(t.style & WS_CAPTION, WS_CAPTION);
  ASSERT_NE(t.caption, nullptr);
  EXPECT_EQ(std::wstring(t.caption), L"Tessary");
  EXPECT_EQ(t.style & WS_SYSMENU, 0u);
  EXPECT_NE(t.style & DS_CENTER, 0u);
  EXPECT_NE(t.style & WS_BORDER, 0u);
  EXPECT_EQ(std::wstring(t.typeface), L"Verdana");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.weight, 400);
  struct Expected {
    int id;
    const wchar_t* text;
    short x, y, cx, cy;
  };
  // In template order, which is also the tab order and the basis for the fixed indices further
  // down. A null text means that item's text is not compared.
  const Expected expected[] = {
      {kCreditLineId, nullptr, 7, 7, 126, 8},   {kUnderlineId, L"____________________", 30, 15, 81, 8},
      {kOutputLabelId, L"output", 7, 28, 126, 8}, {kAdapterLabelId, L"adapter", 7, 39, 126, 8},
      {kResolutionLabelId, L"resolution:", 7, 53, 36, 8}, {kVsyncCheckId, L"v-sync", 75, 53, 38, 10},
      {kResolutionComboId, L"", 7, 64, 59, 100},  {kFullscreenCheckId, L"fullscreen", 75, 67, 47, 10},
      {IDOK, L"Demo!", 7, 86, 59, 12},            {IDCANCEL, L"Don't...", 74, 86, 59, 12},
  };
  // Stops here on a different count, so the loop cannot run past the expected table.
  ASSERT_EQ(t.itemCount, std::size(expected));
  for (std::size_t i = 0; i < t.itemCount; ++i) {
    const DialogItemTemplate& item = t.items[i];
    SCOPED_TRACE(item.id);
    EXPECT_EQ(item.id, expected[i].id);
    if (expected[i].text != nullptr) {
      EXPECT_EQ(std::wstring(item.text), expected[i].text);
    }
    EXPECT_EQ(item.x, expected[i].x);
    EXPECT_EQ(item.y, expected[i].y);
    EXPECT_EQ(item.cx, expected[i].cx);
    EXPECT_EQ(item.cy, expected[i].cy);
    EXPECT_NE(item.style & WS_VISIBLE, 0u);
    const bool isStatic = std::wstring(item.className) == kStaticClass;
    // Both directions are checked: statics start a group and take no tab stop, and the other
    // controls have a tab stop but start no group.
    EXPECT_EQ((item.style & WS_GROUP) != 0, isStatic);
    EXPECT_EQ((item.style & WS_TABSTOP) != 0, !isStatic);
  }
  // The static, button and combo box types are numbers within a mask, not separate flags, so each
  // is masked out and compared whole. BS_PUSHBUTTON is 0 and could not be tested as a bit at all.
  EXPECT_EQ(t.items[0].style & SS_TYPEMASK, SS_CENTER);
  EXPECT_EQ(t.items[4].style & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
  EXPECT_EQ(t.items[5].style & (BS_TYPEMASK | BS_FLAT), BS_AUTOCHECKBOX | BS_FLAT);
  // A list only: nothing can be typed into it.
  EXPECT_EQ(t.items[6].style & (CBS_TYPEMASK | WS_VSCROLL), CBS_DROPDOWNLIST | WS_VSCROLL);
  EXPECT_EQ(t.items[8].style & (BS_TYPEMASK | BS_FLAT), BS_DEFPUSHBUTTON | BS_FLAT);
  EXPECT_EQ(t.items[9].style & (BS_TYPEMASK | BS_FLAT), BS_PUSHBUTTON | BS_FLAT);
}

}  // namespace
