// Formatting and writing the wire log's lines. Each line is flushed at once:
// the engineer tails the file, and a crash must not take its last lines along.
#include "link/WireLog.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "diagnostics/ErrorText.h"
#include "diagnostics/Log.h"

namespace kestrova {

namespace {

// The start time is captured by value, so the returned clock stands on its own and counts from
// this call. Later changes to the system time do not affect it.
ElapsedClock SteadyElapsedSinceNow() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  };
}

// "2025-03-15 14:05:07.123", the local time now.
std::string LocalTimeNow() {
  using namespace std::chrono;
  const system_clock::time_point now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // Only the part below one second is kept: 1500123 ms since the epoch gives 123.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
#ifdef _WIN32
  // The two functions take their arguments in opposite order and report success differently: zero
  // here, a non-null pointer on POSIX.
  const bool known = localtime_s(&local, &seconds) == 0;
#else
  const bool known = localtime_r(&seconds, &local) != nullptr;
#endif
  if (!known) return "(local time unknown)";
  char text[32];
  // The length, 19 for a four-digit year, leaves out the terminator, so the milliseconds are
  // written over it.
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
  return text;
}

}  // namespace

WireLog::WireLog(std::ostream& out, ElapsedClock elapsed)
    : out_(out), elapsed_(std::move(elapsed)) {}

// out_ binds to *file_, not to the parameter, which is empty after the move. This relies on file_
// being declared before out_, since members are initialised in declaration order.
WireLog::WireLog(std::unique_ptr<std::ofstream> file, ElapsedClock elapsed)
    : file_(std::move(file)), out_(*file_), elapsed_(std::move(elapsed)) {}

// Defined here because the header only forward-declares std::ofstream, and deleting file_ needs
// the complete type.
WireLog::~WireLog() = default;

std::unique_ptr<WireLog> WireLog::AppendToFile(const std::string& utf8Path) {
  auto file = std::make_unique<std::ofstream>(std::filesystem::u8path(utf8Path),
                                              std::ios::out | std::ios::app | std::ios::binary);
  if (!*file) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    LogWarning(LogArea::Link, "wire log " + utf8Path + " not opened: " + ErrnoText(error));
    return nullptr;
  }
  // Not made with make_unique: the constructor that owns a file is private.
  std::unique_ptr<WireLog> log(new WireLog(std::move(file), SteadyElapsedSinceNow()));
  *log->file_ << "# kestrova wire log, started " << LocalTimeNow() << " (local time)\n"
              << "# milliseconds since the start, then: > bytes sent, < bytes received, open, "
                 "close\n"
              << std::flush;
  return log;
}

void WireLog::Sent(const uint8_t* bytes, size_t count) { WriteBytes('>', bytes, count); }

void WireLog::Received(const uint8_t* bytes, size_t count) { WriteBytes('<', bytes, count); }

void WireLog::Opened(int32_t portNumber, int32_t baudRate, bool opened) {
  WriteLine("open COM" + std::to_string(portNumber) + " at " + std::to_string(baudRate) +
            " baud: " + (opened ? "opened" : "refused"));
}

void WireLog::Closed() { WriteLine("close"); }

void WireLog::WriteBytes(char direction, const uint8_t* bytes, size_t count) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string text(1, direction);
  // One direction character plus a space and two digits per byte: 4 bytes make 13 characters.
  text.reserve(1 + 3 * count);
  for (size_t i = 0; i < count; ++i) {
    text += ' ';
    text += kHexDigits[bytes[i] >> 4];
    text += kHexDigits[bytes[i] & 0x0F];
  }
  WriteLine(text);
}

void WireLog::WriteLine(std::string_view text) {
  if (failed_) return;
  char time[24];
  // Eight columns is a minimum width; a longer count widens the line. The largest 64-bit value
  // still fits in 24 characters.
  std::snprintf(time, sizeof time, "%8lld ", static_cast<long long>(elapsed_().count()));
  out_ << time << text << '\n' << std::flush;
  // Tested after the flush, so a failure to write out buffered text is noticed with this line.
  if (!out_) {
    // A full disk, say: the program goes on without its wire log.
    failed_ = true;
    LogWarning(LogArea::Link, "wire log: a line could not be written; no more are written");
  }
}

}  // namespace kestrova
