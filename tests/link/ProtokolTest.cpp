// Frame cutting: each row feeds bytes in chunks and lists the frames expected.
#include <gtest/gtest.h>

#include <vector>

#include "link/Protokol.h"

namespace kestrova {
namespace {

using Bytes = std::vector<uint8_t>;
const Bytes kFrame12345 = {0xAA, 1, 2, 3, 4, 5, 0xA5, 0x0E};

struct ParseCase {
  const char* name;
  std::vector<Bytes> chunks;  // each chunk is pushed, then parsed until false
  std::vector<Bytes> frames;  // b1..b5 of every frame delivered, in order
};

std::vector<Bytes> FeedChunks(TProtokol& ring, const std::vector<Bytes>& chunks) {
  std::vector<Bytes> frames;
  for (const Bytes& chunk : chunks) {
    for (uint8_t b : chunk) EXPECT_TRUE(ring.Push(b));
    while (ring.ParseFrame()) {
      const TReplyFrame& f = ring.ReplyFrame;
      frames.push_back({f.b1, f.b2, f.b3, f.b4, f.b5});
    }
  }
  return frames;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Three noise bytes put every later frame three places off the ring's
// multiples of eight, so the 32nd frame runs from index 251 across 255 to 2.
// Each frame is read before the next arrives, as the poll tick reads them.
ParseCase FramesAcrossTheRingsEnd() {
  ParseCase c{"FrameAcrossTheRingsEnd", {{0x11, 0x22, 0x33}}, {}};
  for (uint8_t n = 1; n <= 33; ++n) {
    const Bytes data = {n, 2, 3, 4, static_cast<uint8_t>(n ^ 0x0F)};
    uint8_t check = 0xAA ^ 0xA5;
    for (uint8_t b : data) check ^= b;
    c.chunks.push_back(Concat({{0xAA}, data, {0xA5, check}}));
    c.frames.push_back(data);
  }
  return c;
}

class ParseFrameTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFrameTest, DeliversExactlyTheValidFrames) {
  TProtokol ring;
  EXPECT_EQ(FeedChunks(ring, GetParam().chunks), GetParam().frames);
}

const Bytes kOther = {0xAA, 9, 8,    7,
                      6,    5, 0x00, static_cast<uint8_t>(0xAA ^ 9 ^ 8 ^ 7 ^ 6 ^ 5 ^ 0xA5)};

INSTANTIATE_TEST_SUITE_P(
    Frames, ParseFrameTest,
    ::testing::Values(
        ParseCase{"WholeFrame", {kFrame12345}, {{1, 2, 3, 4, 5}}},
        ParseCase{"ByteSixIgnored", {{0xAA, 1, 2, 3, 4, 5, 0x77, 0x0E}}, {{1, 2, 3, 4, 5}}},
        ParseCase{"SplitThreeThenFive", {{0xAA, 1, 2}, {3, 4, 5, 0xA5, 0x0E}}, {{1, 2, 3, 4, 5}}},
        ParseCase{"SplitByteByByte",
                  {{0xAA}, {1}, {2}, {3}, {4}, {5}, {0xA5}, {0x0E}},
                  {{1, 2, 3, 4, 5}}},
        ParseCase{"TwoFramesInOneRead",
                  {Concat({kFrame12345, kOther})},
                  {{1, 2, 3, 4, 5}, {9, 8, 7, 6, 5}}},
        ParseCase{"NoiseBeforeFrame", {Concat({{0x00, 0xFF}, kFrame12345})}, {{1, 2, 3, 4, 5}}},
        ParseCase{"WrongCheckThenValid",
                  {Concat({{0xAA, 1, 2, 3, 4, 5, 0xA5, 0x0F}, kOther})},
                  {{9, 8, 7, 6, 5}}},
        ParseCase{"NoiseThenBadFrameThenValid",
                  {Concat({{0x13}, {0xAA, 1, 2, 3, 4, 5, 0xA5, 0x00}, kFrame12345})},
                  {{1, 2, 3, 4, 5}}},
        // A start byte inside a broken frame is found again on resynchronisation.
        ParseCase{
            "StartByteInsideBrokenFrame", {Concat({{0xAA, 0x01}, kFrame12345})}, {{1, 2, 3, 4, 5}}},
        ParseCase{"IncompleteFrameHeld", {{0xAA, 1, 2, 3, 4, 5, 0xA5}}, {}},
        FramesAcrossTheRingsEnd()),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ProtokolRing, HoldsAtMost255Bytes) {
  TProtokol ring;
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(ring.Push(0x00)) << "push " << i;
  EXPECT_FALSE(ring.Push(0x00));
  EXPECT_EQ(ring.HeldBytes(), 255);
}

TEST(ProtokolRing, ParsingReleasesRoomForNewFrames) {
  TProtokol ring;
  // Far more than 256 bytes pass through when each frame is parsed as it comes.
  for (int round = 0; round < 100; ++round) {
    for (uint8_t b : kFrame12345) ASSERT_TRUE(ring.Push(b));
    ASSERT_TRUE(ring.ParseFrame());
    ASSERT_FALSE(ring.ParseFrame());
  }
  EXPECT_EQ(ring.HeldBytes(), 0);
}

TEST(ProtokolRing, NoiseIsReleasedWithTheNextFrame) {
  TProtokol ring;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(ring.Push(0x11));
  EXPECT_FALSE(ring.ParseFrame());
  for (uint8_t b : kFrame12345) ASSERT_TRUE(ring.Push(b));
  EXPECT_TRUE(ring.ParseFrame());
  EXPECT_EQ(ring.HeldBytes(), 0);
}

struct CommandCase {
  uint8_t code;
  CommandFrame frame;
};

class CommandFrameTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandFrameTest, BuildsStartCodeFillerAndCheck) {
  EXPECT_EQ(MakeCommandFrame(GetParam().code), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Codes, CommandFrameTest,
                         ::testing::Values(CommandCase{1, {0xAA, 0x01, 0xA5, 0x0E}},
                                           CommandCase{10, {0xAA, 0x0A, 0xA5, 0x05}},
                                           CommandCase{14, {0xAA, 0x0E, 0xA5, 0x01}},
                                           CommandCase{15, {0xAA, 0x0F, 0xA5, 0x00}},
                                           CommandCase{16, {0xAA, 0x10, 0xA5, 0x1F}}));

TEST(DigitForms, AddBytesWithoutMasking) {
  const TReplyFrame digits{0, 5, 2, 3, 1};
  EXPECT_EQ(ThreeDigitsFromB2(digits), 5 + 16 * 2 + 256 * 3);
  EXPECT_EQ(FourDigitsFromB2(digits), 5 + 16 * 2 + 256 * 3 + 4096 * 1);
  EXPECT_EQ(ThreeDigitsFromB3(digits), 2 + 16 * 3 + 256 * 1);
  const TReplyFrame unmasked{0, 0x1F, 0, 0, 0};
  EXPECT_EQ(ThreeDigitsFromB2(unmasked), 31);
}

TEST(DigitForms, AmbientIsSignedSixteenBit) {
  EXPECT_EQ(SignedFourDigitsFromB2(TReplyFrame{0, 15, 15, 15, 15}), -1);
  EXPECT_EQ(SignedFourDigitsFromB2(TReplyFrame{0, 12, 15, 15, 15}), -4);
  EXPECT_EQ(SignedFourDigitsFromB2(TReplyFrame{0, 4, 3, 0, 0}), 52);
  // Unmasked digits can exceed 16 bits; only the low 16 bits count.
  EXPECT_EQ(SignedFourDigitsFromB2(TReplyFrame{0, 0, 0, 0, 0x10}), 0);
}

}  // namespace
}  // namespace kestrova
