// The dialog manager without a display: a small template of every control
// kind, driven through the messages and the user's actions that the GTK window
// would deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Dialog.h"
#include "platform/win32/DialogResources.h"
#include "platform/win32/Keys.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Platform.h"

namespace {

// Opens a small five-control dialog through DialogBoxParamW with the platform set headless and
// checks what its procedure receives and returns. A test hands Run a callback that plays the user;
// Run installs it as the automation, and it acts while the dialog is open. RecordingProcedure
// appends each message to gReceived, which the tests read once the modal call has returned. That
// list and gDialog are globals, so SetUp empties them before each test.
constexpr WORD kTestResource = 7001;
constexpr WORD kUnsupportedResource = 7002;
constexpr int kLabel = 10, kCheck = 11, kCombo = 12;

// After class, text and id come x, y, width and height in dialog units. The layout test repeats
// the combo box's 4 and 60 and OK's 50 and 12 as literals, and the text test expects the captions
// of the label and Cancel, so these must change together.
constexpr DialogItemTemplate kItems[] = {
    {kStaticClass, L"label", kLabel, 4, 4, 40, 8, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {kButtonClass, L"tick", kCheck, 4, 14, 40, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_FLAT},
    {kComboBoxClass, L"", kCombo, 4, 26, 60, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN},
    {kButtonClass, L"OK", IDOK, 4, 50, 30, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {kButtonClass, L"Cancel", IDCANCEL, 40, 50, 30, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};
// The 80 x 70 size is the divisor the layout test uses to recover pixels per unit.
constexpr DialogTemplate kTemplate = {WS_POPUP | WS_BORDER | DS_SETFONT | DS_CENTER, 0, 0, 80, 70, nullptr, 8, 400,
                                      L"Verdana", kItems, std::size(kItems)};

// A control class the dialog manager does not support, so opening this template has to fail as a
// whole.
constexpr DialogItemTemplate kListBoxItem[] = {{L"LISTBOX", L"", 20, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE}};
constexpr DialogTemplate kUnsupported = {WS_POPUP | DS_SETFONT, 0, 0, 20, 20, nullptr, 8, 400, L"Verdana",
                                         kListBoxItem, 1};

// One call of the procedure, with wParam split in halves. Only for WM_COMMAND are they a control
// id and a notification code; for other messages they are just the low and high words.
struct Received {
  UINT message;
  WORD id;
  WORD code;
  LPARAM lParam;
};

std::vector<Received> gReceived;
// Kept after the dialog has ended, so that a test can show the handle no longer works.
HWND gDialog = nullptr;

// Records every message and ends the dialog on IDOK / IDCANCEL with the id.
INT_PTR RecordingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  gDialog = dialog;
  gReceived.push_back({message, LOWORD(wParam), HIWORD(wParam), lParam});
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // The id given here is what DialogBoxParamW returns, which is how the tests tell IDOK from
    // IDCANCEL.
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  // FALSE leaves the message to the dialog manager. For WM_CLOSE that matters: its default
  // handling is what then produces the IDCANCEL command.
  return FALSE;
}

std::wstring ItemText(HWND dialog, int id) {
  wchar_t buffer[64];
  GetDlgItemTextW(dialog, id, buffer, 64);
  return buffer;
}

class DialogManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registered by address once for the suite; the templates are namespace constants and outlive
    // every dialog.
    platform::RegisterDialogResource(kTestResource, &kTemplate);
    platform::RegisterDialogResource(kUnsupportedResource, &kUnsupported);
  }
  void SetUp() override {
    platform::SetHeadless(true);
    gReceived.clear();
    gDialog = nullptr;
  }
  // Removes the callback, which may hold references to locals of the finished test.
  void TearDown() override { platform::SetDialogAutomation(nullptr); }

  // Runs the test dialog with `user` as the user.
  INT_PTR Run(std::function<void(HWND)> user) {
    platform::SetDialogAutomation([user](HWND dialog, DLGPROC) { user(dialog); });
    // Blocks until the dialog ends, so gReceived is complete on return. The 1234 should come back
    // as the lParam of WM_INITDIALOG.
    return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kTestResource), nullptr, RecordingProcedure, 1234);
  }

  // Keeps the order of arrival and drops WM_INITDIALOG and anything else that is not a command, so
  // tests can count notifications by index.
  std::vector<Received> Commands() const {
    std::vector<Received> commands;
    for (const Received& r : gReceived)
      if (r.message == WM_COMMAND) commands.push_back(r);
    return commands;
  }
};

TEST_F(DialogManagerTest, InitialisesOnceWithTheParameterAndReturnsWhatEndDialogGot) {
  EXPECT_EQ(Run([](HWND dialog) { EXPECT_TRUE(platform::DialogUserClick(dialog, IDOK)); }), IDOK);
  ASSERT_FALSE(gReceived.empty());
  EXPECT_EQ(gReceived[0].message, WM_INITDIALOG);
  EXPECT_EQ(gReceived[0].lParam, 1234);
  // The dialog's handle dies with it.
  EXPECT_EQ(GetDlgItem(gDialog, kLabel), nullptr);
}

TEST_F(DialogManagerTest, FailsWithoutAResourceADisplayOrAKnownControlKind) {
  // 7999 is not registered by this suite; the next call has a valid resource but no procedure.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(7999), nullptr, RecordingProcedure, 0), -1);
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kTestResource), nullptr, nullptr, 0), -1);
  // Headless without anyone to answer: the dialog is never made.
  platform::SetDialogAutomation(nullptr);
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kTestResource), nullptr, RecordingProcedure, 0), -1);
  // With an automation present again, the unsupported list box is the only reason left for the -1.
  platform::SetDialogAutomation([](HWND, DLGPROC) {});
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kUnsupportedResource), nullptr, RecordingProcedure, 0), -1);
  // None of the four failures may get as far as calling the procedure, not even with
  // WM_INITDIALOG.
  EXPECT_TRUE(gReceived.empty());
}

// Each way of leaving the dialog must end in the same kind of message, a BN_CLICKED command from
// the matching button, so a procedure needs to handle only IDOK and IDCANCEL.
TEST_F(DialogManagerTest, EnterEscapeAndClosingBecomeCommands) {
  struct Case {
    const char* what;
    std::function<bool(HWND)> act;
    INT_PTR result;
    bool closeFirst;  // WM_CLOSE reaches the procedure before IDCANCEL
  };
  const Case cases[] = {
      {"Enter", [](HWND d) { return platform::DialogUserKey(d, VK_RETURN); }, IDOK, false},
      {"Escape", [](HWND d) { return platform::DialogUserKey(d, VK_ESCAPE); }, IDCANCEL, false},
      {"close", [](HWND d) { return platform::DialogUserClose(d); }, IDCANCEL, true},
      {"Cancel", [](HWND d) { return platform::DialogUserClick(d, IDCANCEL); }, IDCANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once per test, not per case, so the list is emptied here too.
    gReceived.clear();
    EXPECT_EQ(Run([&](HWND dialog) { EXPECT_TRUE(c.act(dialog)); }), c.result);
    // WM_INITDIALOG and the final command at least; this also protects the access to index 1
    // below.
    ASSERT_GE(gReceived.size(), 2u);
    if (c.closeFirst) {
      EXPECT_EQ(gReceived[1].message, WM_CLOSE);
    }
    const Received& last = gReceived.back();
    EXPECT_EQ(last.message, WM_COMMAND);
    EXPECT_EQ(last.id, c.result);
    EXPECT_EQ(last.code, BN_CLICKED);
    EXPECT_NE(last.lParam, 0);  // the button is named
  }
}

// The callback returns without ending the dialog. With no user left to wait for, the manager
// closes it, and the procedure still sees IDCANCEL.
TEST_F(DialogManagerTest, AHeadlessDialogLeftOpenEndsAsClosed) {
  EXPECT_EQ(Run([](HWND) {}), IDCANCEL);
  EXPECT_EQ(gReceived.back().id, IDCANCEL);
}

// The state goes unchecked, checked by BM_SETCHECK, unchecked by the user's click, checked by
// BM_CLICK. The procedure never touches the box, so the toggling comes from BS_AUTOCHECKBOX.
TEST_F(DialogManagerTest, CheckBoxTicksItselfAndNotifies) {
  Run([](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCheck, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    SendDlgItemMessageW(dialog, kCheck, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCheck, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_TRUE(platform::DialogUserClick(dialog, kCheck));
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCheck, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    SendDlgItemMessageW(dialog, kCheck, BM_CLICK, 0, 0);  // the program's way of clicking
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCheck, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_FALSE(platform::DialogUserClick(dialog, kLabel));  // a static is no button
    platform::DialogUserKey(dialog, VK_ESCAPE);
  });
  const std::vector<Received> commands = Commands();
  ASSERT_EQ(commands.size(), 3u);  // two clicks (BM_SETCHECK notifies nobody), then Escape
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(commands[i].id, kCheck);
    EXPECT_EQ(commands[i].code, BN_CLICKED);
  }
}

TEST_F(DialogManagerTest, ComboBoxListSelectionAndEditField) {
  Run([](HWND dialog) {
    for (const wchar_t* item : {L"640 x 480", L"800 x 600", L"1024 x 768"})
      SendDlgItemMessageW(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_GETCOUNT, 0, 0), 3);
    // Adding strings selects nothing; CB_ERR is -1.
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_GETCURSEL, 0, 0), CB_ERR);

    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(ItemText(dialog, kCombo), L"800 x 600");
    // Outside the list: no selection, empty field.
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_SETCURSEL, 3, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(ItemText(dialog, kCombo), L"");

    // Unlike CB_SETCURSEL, this acts as the user and so sends CBN_SELCHANGE.
    EXPECT_TRUE(platform::DialogUserChoose(dialog, kCombo, 2));
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ItemText(dialog, kCombo), L"1024 x 768");
    // Refused without a notification, and item 2 stays selected, as the check after typing shows.
    EXPECT_FALSE(platform::DialogUserChoose(dialog, kCombo, 3));

    // Typing changes the field, never the selection.
    EXPECT_TRUE(platform::DialogUserType(dialog, kCombo, L"1920 x 1080"));
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ItemText(dialog, kCombo), L"1920 x 1080");

    wchar_t item[16];
    // The length leaves out the terminator: "640 x 480" has 9 characters and needs a buffer of 10.
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_GETLBTEXTLEN, 0, 0), 9);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kCombo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item)), 9);
    EXPECT_EQ(std::wstring(item), L"640 x 480");
    platform::DialogUserKey(dialog, VK_RETURN);
  });
  const std::vector<Received> commands = Commands();
  // One choice, two notifications for the typed text (update before change), and the IDOK from
  // Enter.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].code, CBN_SELCHANGE);  // only the choice; CB_SETCURSEL notifies nobody
  EXPECT_EQ(commands[1].code, CBN_EDITUPDATE);
  EXPECT_EQ(commands[2].code, CBN_EDITCHANGE);
  EXPECT_EQ(commands[3].id, IDOK);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(commands[i].id, kCombo);
    EXPECT_NE(commands[i].lParam, 0);
  }
}

TEST_F(DialogManagerTest, TextOfStaticsAndButtons) {
  Run([](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, kLabel), L"label");
    EXPECT_EQ(ItemText(dialog, IDCANCEL), L"Cancel");
    EXPECT_TRUE(SetDlgItemTextW(dialog, kLabel, L"a longer label"));
    EXPECT_EQ(ItemText(dialog, kLabel), L"a longer label");
    wchar_t small[4];
    // Four wide characters hold three of text and the terminator, so "a longer label" becomes "a
    // l".
    EXPECT_EQ(GetDlgItemTextW(dialog, kLabel, small, 4), 3u);  // truncated, terminated
    EXPECT_EQ(std::wstring(small), L"a l");
    EXPECT_FALSE(SetDlgItemTextW(dialog, 999, L"x"));
    EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
    EXPECT_NE(GetDlgItem(dialog, kLabel), nullptr);
    platform::DialogUserKey(dialog, VK_ESCAPE);
  });
}

// Enter makes the procedure call EndDialog while the callback is still running. From then on the
// user's actions report false and add no command, leaving just the IDOK.
TEST_F(DialogManagerTest, NothingReachesTheProcedureAfterTheDialogEnded) {
  Run([](HWND dialog) {
    platform::DialogUserKey(dialog, VK_RETURN);
    EXPECT_FALSE(platform::DialogUserKey(dialog, VK_ESCAPE));
    EXPECT_FALSE(platform::DialogUserClick(dialog, kCheck));
    EXPECT_FALSE(platform::DialogUserClose(dialog));
  });
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(DialogManagerTest, LaysControlsOutInPixelsOfTheFontsBaseUnits) {
  Run([](HWND dialog) {
    int width = 0, height = 0;
    // A failed ASSERT leaves only the callback; the dialog is then closed as one left open.
    ASSERT_TRUE(platform::DialogClientSize(dialog, &width, &height));
    RECT combo{};
    ASSERT_TRUE(platform::DialogItemRect(dialog, kCombo, &combo));
    RECT ok{};
    ASSERT_TRUE(platform::DialogItemRect(dialog, IDOK, &ok));
    // 80 x 70 units; a control's rectangle scales by the same base units.
    const double perUnitX = width / 80.0, perUnitY = height / 70.0;
    EXPECT_NEAR(combo.left, 4 * perUnitX, 1.0);
    EXPECT_NEAR(combo.right - combo.left, 60 * perUnitX, 1.0);
    EXPECT_NEAR(ok.top, 50 * perUnitY, 1.0);
    EXPECT_NEAR(ok.bottom - ok.top, 12 * perUnitY, 1.0);
    platform::DialogUserKey(dialog, VK_ESCAPE);
  });
}

}  // namespace
