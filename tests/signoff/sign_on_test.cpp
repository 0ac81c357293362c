#include "signoff/sign_on.hpp"

#include <gtest/gtest.h>

#include "hardware/resident_layout.hpp"
#include "kipa/sign_on_code.hpp"
#include "support/test_shell.hpp"

namespace signoff {

using state::SignOffState;

namespace {

using namespace std::chrono_literals;
namespace layout = pc::resident;

// The sign-off screen on page 3 of the test machine, nobody signed on.
class SignOnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AttachArea();
    t.ShowPage(3);
  }
  // A user record as the loader writes it, or with a raw stored code.
  void SetUser(int k, const std::string& code, int level = 0) {
    SetStoredCode(k, kipa::StoredSignOnCode(code));
    t.area.WriteAreaByte(layout::UserLevelOffset(k), static_cast<std::uint8_t>(level));
  }
  void SetStoredCode(int k, const std::string& stored) {
    t.area.WriteAreaString(layout::UserCodeOffset(k), stored);
  }
  // Each character of `keys` but the last leaves the clock going; the last one's result.
  std::optional<state::ScreenId> Type(const std::string& keys) {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      EXPECT_EQ(TakeSignOnKey(t.shell, static_cast<unsigned char>(keys[i])), std::nullopt)
          << "at key " << i + 1;
    }
    return TakeSignOnKey(t.shell, static_cast<unsigned char>(keys.back()));
  }
  // Keeps what the message line shows during the next wait, then lets the message run out.
  void KeepMessage() {
    t.test.keyboard().Then([this] { shown = t.MessageLine(3); });
    t.test.keyboard().Pause(7s);
  }

  testing_machine::TestShell t;
  std::string shown;
};

TEST_F(SignOnTest, EachCharacterIsKeptInStoredForm) {
  Type("abc");
  EXPECT_EQ(t.shell.signOff.signOnCode, "\x60\x60\x60");
  EXPECT_EQ(t.shell.signOff.signOnLength, 3);
}

TEST_F(SignOnTest, FiveCharactersPresentAreCheckedWhateverKeysMadeThem) {
  struct Case {
    const char* keys;
    const char* code;
  };
  const Case cases[] = {
      {"AB\bCDEF", "ACDEF"},         // the first character and the last four
      {"ABCD\bEF", "ABCEF"},         // the sixth key makes only four
      {"\b\bABCDE", "ABCDE"},        // nothing to take back
      {"\rAB\x1b\t", "\rAB\x1b\t"},  // Enter, Esc and Tab are characters of a code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUser(2, c.code, 4);
    t.shell.signOff = SignOffState{};
    t.shell.state.signedOnUser = 0;
    EXPECT_EQ(Type(c.keys), state::ScreenId::kShowMenu);
    EXPECT_EQ(t.shell.state.signedOnUser, 2);
    EXPECT_EQ(t.shell.state.userLevel, 4);
    EXPECT_EQ(t.area.ReadAreaByte(layout::kSignedOnUser), 2);
    EXPECT_TRUE(t.shell.signOff.signOnCode.empty());
    EXPECT_EQ(t.shell.signOff.signOnLength, 0);
  }
}

TEST_F(SignOnTest, AWrongCodeIsRefusedAndForgotten) {
  SetUser(1, "ABCDE");
  t.area.SetSignedOnUser(1);
  KeepMessage();
  EXPECT_EQ(Type("ABCDX"), std::nullopt);
  EXPECT_EQ(shown, "SYS010 - INCORRECT PASSWORD * ACCESS DENIED");
  const std::string& code = t.shell.signOff.signOnCode;
  EXPECT_TRUE(code.empty());
  EXPECT_EQ(t.shell.signOff.signOnLength, 0);
  EXPECT_EQ(t.shell.state.signedOnUser, 0);
  EXPECT_EQ(t.area.ReadAreaByte(layout::kSignedOnUser), 1);
  // The characters are overwritten, not only dropped: none is left in the string's buffer.
  std::string_view buffer(code.data(), code.capacity());
  EXPECT_EQ(buffer.find(kipa::StoredSignOnCode("ABC")), std::string_view::npos);

  // The next five characters are a fresh attempt.
  SetUser(1, "ABCDE", 3);
  EXPECT_EQ(Type("ABCDE"), state::ScreenId::kShowMenu);
  // The audit trail gets the refusal and the sign-on, never the code.
  using pc::SignEventKind;
  EXPECT_EQ(t.test.signEvents(), (std::vector<pc::SignEvent>{{SignEventKind::kRefusedCode, 0, 0},
                                                             {SignEventKind::kSignOn, 1, 3}}));
}

TEST_F(SignOnTest, ARecordWithAShortCodeNeverMatches) {
  // A fifth character c with c XOR 5 = 0 stores a NUL, which must not end the typed code.
  struct Case {
    const char* stored;
    std::string keys;
  };
  const Case cases[] = {
      {"", "\x01\x02\x03\x04\x05"}, {"@@@@", "ABCD\x05"},  // "@@@@" is the stored form of "ABCD"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (int k = 1; k <= layout::kUserCount; ++k) SetStoredCode(k, c.stored);
    KeepMessage();
    EXPECT_EQ(Type(c.keys), std::nullopt);
    EXPECT_EQ(shown, "SYS010 - INCORRECT PASSWORD * ACCESS DENIED");
    EXPECT_EQ(t.shell.state.signedOnUser, 0);
  }
}

TEST_F(SignOnTest, TheFirstMatchingUserSignsOn) {
  SetUser(7, "SAME1", 3);
  SetUser(9, "SAME1", 0);
  EXPECT_EQ(Type("SAME1"), state::ScreenId::kShowMenu);
  EXPECT_EQ(t.shell.state.signedOnUser, 7);
  EXPECT_EQ(t.shell.state.userLevel, 3);
}

TEST_F(SignOnTest, AnotherUserThanTheLastReturnsToTheHomeMenu) {
  constexpr state::ScreenFlags kMenuShown{
      .frameOnPage1 = true, .menuListOnPage1 = true, .menuFileOpen = true};
  struct Case {
    int lastUser;
    const char* homeTitle;
    const char* menuAfter;
    state::ScreenFlags flagsAfter;
  };
  const Case cases[] = {
      {3, "MAIN", "SALES", kMenuShown},  // the same user keeps the menu on show
      {5, "MAIN", "MAIN", {.frameOnPage1 = true}},
      {5, "SALES", "SALES", kMenuShown},  // already at home
  };
  SetUser(3, "USER3", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastUser);
    t.area.WriteAreaString(layout::kHomeMenuSlot + layout::kSlotTitle, c.homeTitle);
    t.area.StoreCurrentMenu("SALES", "", "C:\\MENUS\\SALES.MNU");
    t.shell.currentMenu.title = "SALES";
    t.shell.state.screenFlags = kMenuShown;
    t.area.SetSignedOnUser(c.lastUser);
    EXPECT_EQ(Type("USER3"), state::ScreenId::kShowMenu);
    EXPECT_EQ(t.area.ReadCurrentMenu().title, c.menuAfter);
    EXPECT_EQ(t.shell.state.screenFlags, c.flagsAfter);
    EXPECT_EQ(t.area.ReadAreaByte(layout::kSignedOnUser), 3);
  }
}

}  // namespace
}  // namespace signoff
