// The instrument simulator as a child process: started on a link in a folder,
// fed control lines on its stdin, stopped with SIGTERM; and its log, parsed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {

struct SimLogLine {
  int64_t ms;
  std::string kind;  // RX, TX, FAULT, STATE, RXJUNK
  std::string details;
};

using WireFrame = std::array<uint8_t, 8>;

// One command the simulator received and the reply frame it sent for it.
struct Exchange {
  int code;
  bool answered;
  WireFrame reply;
};

class SimProcess {
 public:
  // Starts kestrova-sim making linkPath its pseudo-terminal, with stdin control
  // on, and waits for its "ready" line. Ready() tells whether it came.
  SimProcess(const QString& linkPath, const QString& logPath, const QStringList& switches);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Ready() const { return ready_; }
  void Control(const std::string& line);
  std::vector<SimLogLine> ReadLog() const;

 private:
  QProcess process_;
  QString logPath_;
  bool ready_ = false;
};

std::vector<int> ReceivedCodes(const std::vector<SimLogLine>& log);
// Each RX with the TX that answered it (the simulator writes a reply's TX line
// right after the RX it answers).
std::vector<Exchange> Exchanges(const std::vector<SimLogLine>& log);

// The digit forms, written here afresh rather than taken from the program:
// a mistake shared by both could not show.
int32_t WireDigits(const WireFrame& frame, int firstByte, int count);

}  // namespace kestrova::test
