#include "kipa/sign_on_code.hpp"

#include <random>

#include "hardware/resident_layout.hpp"

namespace kipa {

std::string GenerateSignOnCode() {
  // Without 0 and O, 1, I and L, which are easily read one for another.
  static constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
  std::random_device device;  // the kernel's random source, not a seeded generator
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string code;
  for (std::size_t i = 0; i < pc::resident::kCodeLength; ++i) code += kAlphabet[pick(device)];
  return code;
}

std::string GeneratedCodeNotice(std::string_view code) {
  return "The sign-on code of user 1 (level 0) is: " + std::string(code) +
         "\n"
         "Type it at the clock screen as shown, without Shift and with your keyboard's\n"
         "Caps Lock off: DARO's own Caps Lock is on, so the plain keys give capitals.\n"
         "Shift or Caps Lock would give small letters, and the code is refused (SYS010).\n";
}

std::string StoredSignOnCode(std::string_view code) {
  std::string stored;
  for (std::size_t i = 0; i < code.size(); ++i) {
    stored += pc::resident::StoredCodeChar(code[i], static_cast<int>(i + 1));
  }
  return stored;
}

}  // namespace kipa
