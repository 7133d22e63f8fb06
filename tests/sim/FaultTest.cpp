// Every injected fault does exactly what its log line says, alone and mixed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "link/Protokol.h"
#include "sim/SimHarness.h"

namespace kestrova::sim::test {
namespace {

using namespace std::chrono_literals;

// Turns the log's hex bytes back into numbers, the reverse of HexBytes. Splitting on white space
// means that leading blanks do no harm, which ReplayLog relies on for bursts. Empty text gives no
// bytes, and a word that does not begin as a hex number makes std::stoi throw.
Bytes FromHex(const std::string& text) {
  Bytes bytes;
  std::istringstream words(text);
  std::string word;
  while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoi(word, nullptr, 16)));
  return bytes;
}

// The text after "<ms> <KIND> " of a log line.
std::string Details(const std::string& line, const std::string& kind) {
  // The line must contain kind. For a missing one, npos plus the length would wrap round to a
  // small position and return the wrong part of the line.
  return line.substr(line.find(kind) + kind.size());
}

Bytes Join(const std::vector<Bytes>& writes) {
  Bytes all;
  for (const Bytes& w : writes) all.insert(all.end(), w.begin(), w.end());
  return all;
}

TEST(Faults, DelayedReplyIsDueOnlyAfterTheDelay) {
  Scenario scenario;
  scenario.replyDelay = 30ms;
  Harness h(scenario);
  EXPECT_TRUE(h.Feed(CommandFrame(10), 100ms).empty());
  // The wake time tells a caller when to come back: 100 ms plus the delay of 30 ms. The reply must
  // be withheld at 129 ms and handed out at 130 ms.
  EXPECT_EQ(h.Sim().NextWakeAt(), std::optional<Millis>(130ms));
  EXPECT_TRUE(h.Sim().TakeDueWrites(129ms).empty());
  EXPECT_TRUE(CheckByteHolds(Join(h.Sim().TakeDueWrites(130ms))));
}

TEST(Faults, CorruptReplacesOnlyTheCheckByteAsLogged) {
  Scenario scenario;
  scenario.corruptRate = 1;
  Harness h(scenario);
  const Bytes sent = h.Send(10, 0ms);
  // The TX line holds the frame as it was encoded, before the fault touched it. That makes it the
  // reference: seven bytes must match what was sent, and the fault line must name the eighth as
  // old->new.
  const Bytes encoded = FromHex(Details(h.Lines(" TX ").at(0), " TX "));
  const auto corrupt = h.Lines(" FAULT corrupt ");
  ASSERT_EQ(corrupt.size(), 1u);
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 7, encoded.begin()));
  EXPECT_EQ(Details(corrupt[0], " FAULT corrupt "),
            HexBytes(&encoded[7], 1) + "->" + HexBytes(&sent[7], 1));
  EXPECT_NE(sent[7], encoded[7]);
}

TEST(Faults, NoiseGoesOutJustBeforeTheFrameAndNeverHoldsAStartByte) {
  Scenario scenario;
  scenario.noiseRate = 1;
  Harness h(scenario);
  for (int i = 0; i < 30; ++i) {
    const Bytes sent = h.Send(10, Millis{40 * i});
    // With a rate of 1 each reply has one noise line and one TX line, so index i finds both for
    // the reply just sent. The length and the bytes are random, hence the 30 rounds.
    const Bytes noise = FromHex(Details(h.Lines(" FAULT noise ").at(i), " FAULT noise "));
    const Bytes frame = FromHex(Details(h.Lines(" TX ").at(i), " TX "));
    ASSERT_GE(noise.size(), 1u);
    ASSERT_LE(noise.size(), 4u);
    EXPECT_EQ(std::count(noise.begin(), noise.end(), 0xAA), 0);
    Bytes expected = noise;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(sent, expected);
  }
}

TEST(Faults, SplitFrameGoesOutInTheLoggedPiecesOneGapApart) {
  Scenario scenario;
  scenario.splitRate = 1;
  scenario.splitGap = 20ms;
  Harness h(scenario);
  const std::vector<Bytes> first = h.Feed(CommandFrame(10), 100ms);
  const std::string split = Details(h.Lines(" FAULT split ").at(0), " FAULT split ");
  std::vector<std::size_t> sizes;
  // The line reads like "3+5 gap=20ms": the text up to the blank is cut at each plus sign into
  // sizes 3 and 5, the first piece due at 100 ms and the second at 120 ms.
  std::istringstream parts(split.substr(0, split.find(' ')));
  for (std::string size; std::getline(parts, size, '+');) sizes.push_back(std::stoul(size));
  EXPECT_EQ(split.substr(split.find(' ')), " gap=20ms");
  ASSERT_GE(sizes.size(), 2u);
  std::vector<Bytes> writes = first;
  for (std::size_t piece = 1; piece < sizes.size(); ++piece) {
    // One millisecond before its time a piece must still be held back; otherwise a gap that was
    // too short would go unnoticed.
    EXPECT_TRUE(h.Sim().TakeDueWrites(Millis{100 + 20 * piece - 1}).empty());
    const std::vector<Bytes> next = h.Sim().TakeDueWrites(Millis{100 + 20 * piece});
    writes.insert(writes.end(), next.begin(), next.end());
  }
  ASSERT_EQ(writes.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(writes[i].size(), sizes[i]);
  EXPECT_EQ(Join(writes), FromHex(Details(h.Lines(" TX ").at(0), " TX ")));
}

TEST(Faults, LateReplyGoesOutJustBeforeTheAnswerToTheNextCommand) {
  Scenario scenario;
  scenario.lateRate = 1;
  Harness h(scenario);
  EXPECT_TRUE(h.Send(10, 100ms).empty());
  // Turned off before the next command, or the second reply would be held back as well and the
  // first could not be seen going out ahead of it.
  h.Sim().Settings().lateRate = 0;
  const Bytes sent = h.Send(11, 140ms);
  const auto tx = h.Lines(" TX ");
  ASSERT_EQ(tx.size(), 2u);
  EXPECT_EQ(sent, Join({FromHex(Details(tx[0], " TX ")), FromHex(Details(tx[1], " TX "))}));
  // A single blank matches each log line, so this pins the complete order. The held reply has its
  // TX line at 100 ms, when it was encoded, although its bytes leave at 140 ms.
  EXPECT_EQ(h.Lines(" "),
            (std::vector<std::string>{"0 STATE 1 0 0", "100 RX 10", tx[0], "100 FAULT late hold",
                                      "140 RX 11", "140 FAULT late release", tx[1]}));
}

TEST(Faults, ScheduledSilenceSendsNothingUntilItEnds) {
  Scenario scenario;
  scenario.silentAfter = 1000ms;
  scenario.silentFor = 500ms;
  Harness h(scenario);
  EXPECT_EQ(h.Send(10, 999ms).size(), 8u);
  EXPECT_TRUE(h.Send(10, 1000ms).empty());
  // This start falls in the last silent millisecond. It gets no reply, but the status at 1500 ms
  // shows that the test began.
  EXPECT_TRUE(h.Send(2, 1499ms).empty());
  EXPECT_EQ(h.Ask(10, 1500ms), (Data{2, 2, 0, 0, 0})) << "a silent instrument still obeys";
  EXPECT_EQ(h.Lines(" FAULT "),
            (std::vector<std::string>{"1000 FAULT silence-start by=schedule dropped=0",
                                      "1500 FAULT silence-end by=schedule"}));
  // The two are the replies at 999 ms and 1500 ms, which also fixes the borders: silence includes
  // its first millisecond and excludes its end.
  EXPECT_EQ(h.Lines(" TX ").size(), 2u) << "nothing is encoded while silent";
}

TEST(Faults, SilenceLosesWhatWasStillWaitingToGoOut) {
  Scenario scenario;
  scenario.replyDelay = 100ms;
  Harness h(scenario);
  h.Send(10, 0ms);
  // The reply was due at 100 ms and is still waiting at 50 ms, so its 8 bytes are counted as
  // dropped. They do not come back when the silence ends.
  h.Sim().SetSilent(true, 50ms);
  EXPECT_TRUE(h.Sim().TakeDueWrites(200ms).empty());
  h.Sim().SetSilent(false, 300ms);
  EXPECT_EQ(h.Lines(" FAULT "),
            (std::vector<std::string>{"50 FAULT silence-start by=control dropped=8",
                                      "300 FAULT silence-end by=control"}));
}

class Burst : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Burst, GoesOutInOneWriteOfNoiseAsLogged) {
  Harness h;
  ASSERT_TRUE(h.Sim().Burst(GetParam(), 100ms));
  const std::vector<Bytes> writes = h.Sim().TakeDueWrites(100ms);
  ASSERT_EQ(writes.size(), 1u);
  const Bytes& burst = writes[0];
  ASSERT_EQ(burst.size(), GetParam());
  EXPECT_EQ(std::count(burst.begin(), burst.end(), 0xAA), 0);
  EXPECT_EQ(h.Lines(" FAULT "),
            std::vector<std::string>{"100 FAULT burst " + std::to_string(GetParam()) + ' ' +
                                     HexBytes(burst.data(), burst.size())});
  // The program's receive ring holds 255 bytes; what a burst brings beyond that is lost.
  TProtokol parser;
  // The parser is not asked to take frames out while the burst is pushed, so its ring fills up: of
  // 256 bytes one is refused, of 4096 bytes 3841.
  std::size_t refused = 0;
  for (uint8_t b : burst) refused += parser.Push(b) ? 0 : 1;
  EXPECT_EQ(refused, GetParam() > 255 ? GetParam() - 255 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Burst, ::testing::Values(1u, 255u, 256u, 4096u));

TEST(Faults, BurstQueuesBehindWhatIsWaitingAndNeverWhileSilent) {
  Scenario scenario;
  scenario.replyDelay = 30ms;
  Harness h(scenario);
  EXPECT_TRUE(h.Feed(CommandFrame(10), 100ms).empty());
  // The burst has no delay of its own, but the reply in front of it is due at 130 ms. Nothing may
  // leave before then, and after that both go out in the order in which they were queued.
  ASSERT_TRUE(h.Sim().Burst(20, 110ms));
  EXPECT_TRUE(h.Sim().TakeDueWrites(129ms).empty());
  const std::vector<Bytes> writes = h.Sim().TakeDueWrites(130ms);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_TRUE(CheckByteHolds(writes[0])) << "the delayed reply keeps its place";
  EXPECT_EQ(writes[1].size(), 20u);

  h.Sim().SetSilent(true, 200ms);
  EXPECT_FALSE(h.Sim().Burst(20, 210ms));
  EXPECT_TRUE(h.Sim().TakeDueWrites(300ms).empty());
  EXPECT_EQ(h.Lines(" FAULT burst ").size(), 1u);
}

// Rebuilds the byte stream the log promises: each TX frame with its corrupt
// and noise lines applied, held back on "late hold" and put out on "late
// release", bursts in their place, and counts the writes its split lines promise.
struct Promised {
  Bytes stream;
  std::size_t writes = 0;
};

// The frame being rebuilt stays in current until an RX line, a burst or the end of the log closes
// it, because its fault lines follow its TX line. Bytes and writes are moved together throughout;
// otherwise the write count would no longer fit the stream.
Promised ReplayLog(const std::vector<std::string>& lines) {
  Promised promised;
  Bytes current;
  std::size_t currentWrites = 0;
  Bytes held;
  std::size_t heldWrites = 0;
  auto finish = [&] {
    promised.stream.insert(promised.stream.end(), current.begin(), current.end());
    promised.writes += currentWrites;
    current.clear();
    currentWrites = 0;
  };
  for (const std::string& line : lines) {
    if (line.find(" RX ") != std::string::npos) {
      finish();
    } else if (line.find(" TX ") != std::string::npos) {
      current = FromHex(Details(line, " TX "));
      currentWrites = 1;
    } else if (line.find(" FAULT corrupt ") != std::string::npos) {
      const std::string change = Details(line, " FAULT corrupt ");
      // The text reads "old->new" with two hex digits each, so the new value starts at position 4.
      // The check byte is last in the frame, with or without noise in front.
      current.back() = FromHex(change.substr(4)).at(0);
    } else if (line.find(" FAULT noise ") != std::string::npos) {
      const Bytes noise = FromHex(Details(line, " FAULT noise "));
      current.insert(current.begin(), noise.begin(), noise.end());
    } else if (line.find(" FAULT split ") != std::string::npos) {
      const std::string sizes = Details(line, " FAULT split ");
      // One more piece than there are plus signs: "3+5" stands for two writes.
      currentWrites = 1 + std::count(sizes.begin(), sizes.end(), '+');
    } else if (line.find(" FAULT late hold") != std::string::npos) {
      // The swap also empties current, because a held frame was released before the next one was
      // encoded. The next RX line then has nothing to add to the stream.
      std::swap(held, current);
      std::swap(heldWrites, currentWrites);
    } else if (line.find(" FAULT late release") != std::string::npos) {
      promised.stream.insert(promised.stream.end(), held.begin(), held.end());
      promised.writes += heldWrites;
      held.clear();
      heldWrites = 0;
    } else if (line.find(" FAULT burst ") != std::string::npos) {
      // Goes out after the frame before it; "<n> <hex>".
      finish();
      const std::string burst = Details(line, " FAULT burst ");
      const Bytes bytes = FromHex(burst.substr(burst.find(' ')));
      promised.stream.insert(promised.stream.end(), bytes.begin(), bytes.end());
      ++promised.writes;
    }
  }
  // The last frame has no RX line after it to close it.
  finish();
  return promised;
}

// Sends the codes in turn, one every 40 ms, and returns every write in order.
// `between` runs 20 ms after each command with its number. A last command,
// answered plainly, releases a reply still held back.
std::vector<Bytes> Converse(Harness& h, int commands,
                            const std::function<void(int, Millis)>& between) {
  std::vector<Bytes> writes;
  auto take = [&writes](const std::vector<Bytes>& more) {
    writes.insert(writes.end(), more.begin(), more.end());
  };
  const uint8_t codes[] = {10, 11, 7, 6, 5, 4, 14, 15};
  for (int i = 0; i < commands; ++i) {
    take(h.Feed(CommandFrame(codes[i % 8]), Millis{40 * i}));
    // Runs before the writes of this round are collected, so a burst can queue among split pieces
    // that are still waiting.
    between(i, Millis{40 * i + 20});
    take(h.Sim().TakeDueWrites(Millis{40 * i + 39}));
  }
  // With the rate at 0 the closing reply cannot be held back itself, and its command releases one
  // that is. The extra 1000 ms then let the remaining split pieces fall due.
  h.Sim().Settings().lateRate = 0;
  take(h.Feed(CommandFrame(10), Millis{40 * commands}));
  take(h.Sim().TakeDueWrites(Millis{40 * commands + 1000}));
  return writes;
}

Scenario MixedFaults(uint32_t seed) {
  Scenario scenario;
  scenario.seed = seed;
  scenario.noiseRate = 0.3;
  scenario.corruptRate = 0.3;
  scenario.splitRate = 0.3;
  scenario.lateRate = 0.3;
  scenario.splitGap = 15ms;
  return scenario;
}

TEST(Faults, MixedFaultsPutOnTheLineExactlyWhatTheLogSays) {
  Harness h(MixedFaults(11));
  const std::vector<Bytes> writes = Converse(h, 400, [](int, Millis) {});
  for (const char* kind : {"noise", "corrupt", "split", "late hold"}) {
    // Without this floor the comparison below would also pass on a run in which a kind of fault
    // hardly occurred.
    EXPECT_GT(h.Lines(std::string(" FAULT ") + kind).size(), 50u) << kind << " happened";
  }
  const Promised promised = ReplayLog(h.Log());
  EXPECT_EQ(Join(writes), promised.stream);
  // Joining the writes loses the borders between them, so a split that went out in one piece would
  // show up just in this count.
  EXPECT_EQ(writes.size(), promised.writes);
}

// Bursts land between split pieces, behind held replies and among dressed-up
// digits; the log still tells the line byte for byte.
TEST(Faults, BurstsAndHighBitsAmongMixedFaultsPutOnTheLineWhatTheLogSays) {
  Scenario scenario = MixedFaults(5);
  // With these bits a digit of 10 leaves as 0xAA, the value of the start byte, so the stream has
  // start bytes inside frames as well.
  scenario.digitHighBits = 0xA0;
  Harness h(scenario);
  const std::vector<Bytes> writes = Converse(h, 200, [&h](int i, Millis at) {
    // Picks commands 3, 10, 17 and so on up to 199, which makes the 29 bursts expected below.
    // Sizes run from 1 to 400: command 3 gives 1 + 111 = 112 bytes.
    if (i % 7 == 3) h.Sim().Burst(static_cast<std::size_t>(1 + i * 37 % 400), at);
  });
  EXPECT_EQ(h.Lines(" FAULT burst ").size(), 29u);
  const Promised promised = ReplayLog(h.Log());
  EXPECT_EQ(Join(writes), promised.stream);
  EXPECT_EQ(writes.size(), promised.writes);
}

}  // namespace
}  // namespace kestrova::sim::test
