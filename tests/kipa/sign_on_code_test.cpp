#include "kipa/sign_on_code.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace kipa {
namespace {

TEST(SignOnCodeTest, GeneratedCodesUseCapitalsAndDigitsThatCannotBeMistaken) {
  const std::string expected = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";  // no 0/O, 1/I/L
  std::set<char> seen;
  // 10,000 draws from 31 characters: each shows up, all but certainly.
  for (int i = 0; i < 2000; ++i) {
    std::string code = GenerateSignOnCode();
    ASSERT_EQ(code.size(), 5u) << code;
    seen.insert(code.begin(), code.end());
  }
  EXPECT_EQ(std::string(seen.begin(), seen.end()), expected);
}

TEST(SignOnCodeTest, TheNoticeSaysHowToTypeTheCode) {
  std::string notice = GeneratedCodeNotice("AB2CD");
  EXPECT_TRUE(notice.starts_with("The sign-on code of user 1 (level 0) is: AB2CD\n")) << notice;
  for (const char* advice : {"without Shift", "Caps Lock off", "DARO's own Caps Lock is on",
                             "small letters", "SYS010"}) {
    EXPECT_NE(notice.find(advice), std::string::npos) << advice;
  }
  // It stays readable on a terminal of 80 columns: no line wraps.
  std::istringstream lines(notice);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
}

}  // namespace
}  // namespace kipa
