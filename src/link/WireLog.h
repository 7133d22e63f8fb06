// The wire log: every transfer between the program and the instrument, one
// flushed line each, for a service engineer looking at a real instrument.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

// Milliseconds since the log began, on a clock that never jumps.
using ElapsedClock = std::function<std::chrono::milliseconds()>;

// Each line starts with the milliseconds, right-aligned in eight columns, and
// then says what happened:
//        0 open COM3 at 9600 baud: opened    or ": refused"
//       40 > AA 0F A5 00                     bytes sent to the instrument
//       81 < AA 00 44 02 0F                  bytes received, as one read took them
//     5020 close
// A file begins with two lines starting with '#': the date and local time
// the milliseconds count from, and a legend.
class WireLog {
 public:
  // Lines go to out, which must outlive the log.
  WireLog(std::ostream& out, ElapsedClock elapsed);
  ~WireLog();
  WireLog(const WireLog&) = delete;
  WireLog& operator=(const WireLog&) = delete;

  // Appends to the file at utf8Path, so that an earlier session's lines stay;
  // nullptr, after one warning line, when the file cannot be opened.
  static std::unique_ptr<WireLog> AppendToFile(const std::string& utf8Path);

  void Sent(const uint8_t* bytes, size_t count);
  void Received(const uint8_t* bytes, size_t count);
  void Opened(int32_t portNumber, int32_t baudRate, bool opened);
  void Closed();

 private:
  WireLog(std::unique_ptr<std::ofstream> file, ElapsedClock elapsed);
  void WriteLine(std::string_view text);
  void WriteBytes(char direction, const uint8_t* bytes, size_t count);

  std::unique_ptr<std::ofstream> file_;  // when the log owns its file
  std::ostream& out_;
  ElapsedClock elapsed_;
  bool failed_ = false;
};

}  // namespace kestrova
