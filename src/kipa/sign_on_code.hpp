#pragma once
// Sign-on codes as the loader handles them: made up for a new machine, and turned into the
// form in which the user table holds them.

#include <string>
#include <string_view>

namespace kipa {

// A fresh code of five upper-case letters and digits, so that it can be typed as shown on the
// sign-off screen, which switches Caps Lock on; none that could be mistaken for another.
std::string GenerateSignOnCode();

// The lines that show a generated code to its user once, with how to type it.
std::string GeneratedCodeNotice(std::string_view code);

// The form in which the user table holds a code (and sign-on forms the typed one): the
// character at position i (1..5) XOR i.
std::string StoredSignOnCode(std::string_view code);

}  // namespace kipa
