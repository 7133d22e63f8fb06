// The reasons a log line gives: the system's own text with the number it
// stands for.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "diagnostics/ErrorText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrova::test {
namespace {

// The expected text is built from strerror itself, so the check holds whatever wording the
// platform uses.
TEST(ErrorText, ErrnoTextIsTheSystemsTextAndTheNumber) {
  for (const int error : {ENOENT, EACCES, EIO}) {
    EXPECT_EQ(ErrnoText(error),
              std::string(std::strerror(error)) + " (errno " + std::to_string(error) + ")");
  }
}

#ifdef _WIN32
// ERROR_FILE_NOT_FOUND is 2, hence the suffix. Windows messages normally end in a line break,
// which must not reach a one-line log entry.
TEST(ErrorText, Win32ErrorTextIsOneLineEndingInTheCode) {
  const std::string text = Win32ErrorText(ERROR_FILE_NOT_FOUND);
  const std::string code = " (GetLastError 2)";
  // A text shorter than the suffix would make the subtraction below wrap round.
  ASSERT_GT(text.size(), code.size()) << text;
  EXPECT_EQ(text.substr(text.size() - code.size()), code);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
}

// Bit 29 marks application-defined codes, so Windows has no message for this one.
TEST(ErrorText, Win32ErrorTextWithoutASystemTextIsTheCodeAlone) {
  EXPECT_EQ(Win32ErrorText(0x2000FFFFul), "(GetLastError 536936447)");
}
#endif

}  // namespace
}  // namespace kestrova::test
