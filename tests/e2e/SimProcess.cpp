// Starting, steering and stopping the simulator, and reading its log.
#include "e2e/SimProcess.h"

#include <QDeadlineTimer>
#include <fstream>
#include <sstream>

#include "support/BuildFolder.h"

namespace kestrova::test {

namespace {
constexpr int kStartWaitMs = 5000;
constexpr int kStopWaitMs = 5000;
}  // namespace

SimProcess::SimProcess(const QString& linkPath, const QString& logPath, const QStringList& switches)
    : logPath_(logPath) {
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QString::fromStdString(InBuildFolder(KESTROVA_SIM_PATH)),
                 QStringList{"--link", linkPath, "--log", logPath, "--control-stdin"} + switches);
  QDeadlineTimer deadline(kStartWaitMs);
  while (!ready_ && !deadline.hasExpired()) {
    // Buffered lines are checked first because waitForReadyRead reports only new data. A timeout
    // or an early exit of the simulator ends the wait with ready_ still false.
    if (!process_.canReadLine() &&
        !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      break;
    while (process_.canReadLine()) {
      if (process_.readLine().startsWith("ready ")) ready_ = true;
    }
  }
}

SimProcess::~SimProcess() {
  // The simulator gets a chance to end by itself; kill follows only if it is still running after
  // kStopWaitMs.
  process_.terminate();
  if (!process_.waitForFinished(kStopWaitMs)) {
    process_.kill();
    process_.waitForFinished(kStopWaitMs);
  }
}

void SimProcess::Control(const std::string& line) {
  process_.write((line + "\n").c_str());
  // QProcess buffers writes, so this pushes the line into the pipe without waiting for the event
  // loop to run.
  process_.waitForBytesWritten(kStopWaitMs);
}

std::vector<SimLogLine> SimProcess::ReadLog() const {
  std::vector<SimLogLine> lines;
  std::ifstream file(logPath_.toStdString());
  std::string text;
  while (std::getline(file, text)) {
    std::istringstream fields(text);
    SimLogLine line{};
    fields >> line.ms >> line.kind;
    // The details are the rest of the line, inner spaces included, with the blanks before them
    // skipped.
    std::getline(fields >> std::ws, line.details);
    lines.push_back(line);
  }
  return lines;
}

std::vector<int> ReceivedCodes(const std::vector<SimLogLine>& log) {
  std::vector<int> codes;
  for (const SimLogLine& line : log) {
    if (line.kind == "RX") codes.push_back(std::stoi(line.details));
  }
  return codes;
}

std::vector<Exchange> Exchanges(const std::vector<SimLogLine>& log) {
  std::vector<Exchange> exchanges;
  for (const SimLogLine& line : log) {
    if (line.kind == "RX") {
      exchanges.push_back({std::stoi(line.details), false, {}});
    } else if (line.kind == "TX" && !exchanges.empty() && !exchanges.back().answered) {
      std::istringstream hex(line.details);
      for (uint8_t& byte : exchanges.back().reply) {
        // A line with too few bytes leaves the rest of the reply zero.
        unsigned value = 0;
        hex >> std::hex >> value;
        byte = static_cast<uint8_t>(value);
      }
      exchanges.back().answered = true;
    }
  }
  return exchanges;
}

// The lowest digit comes first on the wire, and bytes above 15 carry over unmasked: 0x13, 0x12,
// 0x11 give 17, then 17 * 16 + 18 = 290, then 290 * 16 + 19 = 4659.
int32_t WireDigits(const WireFrame& frame, int firstByte, int count) {
  int32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value * 16 + frame[static_cast<size_t>(firstByte + i)];
  return value;
}

}  // namespace kestrova::test
