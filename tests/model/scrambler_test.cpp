/*
 * Checks a linear congruential generator and the keyed byte scrambler that draws its stream from
 * it. A scramble seeds the generator from the data length and the key, changes the bytes in place,
 * then reseeds from the time source. The fixture pins that source to 4321, so a final state of
 * 4321 shows that a scramble ran, and an untouched state shows that it was skipped.
 */
#include "model/scrambler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "model/random.h"

namespace model {
namespace {

class ScramblerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTimeOfDaySource([] { return 4321u; });
  }
  void TearDown() override {
    SetTimeOfDaySource(nullptr);
    SetRandomState(0);
  }
};

TEST(RandomGenerator, LinearCongruentialSteps) {
  SetRandomState(0);
  EXPECT_EQ(NextRandomState(), 1u);
  EXPECT_EQ(NextRandomState(), 134775814u);
  EXPECT_EQ(NextRandomState(), static_cast<std::uint32_t>(134775814ull * 134775813ull + 1));
  SetRandomState(0);
  EXPECT_EQ(NextRandom(), 1.0 / 4294967296.0);
  // Each step is state * 134775813 + 1 modulo 2^32, and the result is the new state over 2^32.
  // From 0xFFFFFFFF the state becomes 4160191484, giving about 0.969, still below 1.
  SetRandomState(0xFFFFFFFFu);
  double v = NextRandom();
  EXPECT_GE(v, 0.0);
  EXPECT_LT(v, 1.0);
  SetRandomState(0);
}

TEST_F(ScramblerTest, ReseedsFromTheTimeSource) {
  ReseedFromTimeOfDay();
  EXPECT_EQ(RandomState(), 4321u);
}

TEST_F(ScramblerTest, TwiceGivesBackTheBytes) {
  std::array<std::uint8_t, 40> original{};
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 37 + 5);
  for (const char* key : {"k", "secret", "a much longer password than eight"}) {
    auto data = original;
    ScrambleBytes(data.data(), data.size(), key);
    EXPECT_NE(data, original) << key;
    EXPECT_EQ(data.back(), original.back()) << "the last byte is not changed";
    ScrambleBytes(data.data(), data.size(), key);
    EXPECT_EQ(data, original) << key;
  }
}

TEST_F(ScramblerTest, KnownStream) {
  // Key "AB", n = 4: seed = 4 + 65 + 66 = 135; key character i mod 2 is
  // the length byte (2) for even i and 'A' for odd i.
  std::array<std::uint8_t, 4> data{0, 0, 0, 0};
  std::uint32_t s = 135;
  std::array<std::uint8_t, 3> expected{};
  // Zero data leaves the bare stream in the output. For i = 1, s becomes 1014865572, whose bits 16
  // to 23 are 125, so the byte is 65 + 1 + 125 = 191. The loop stops at n - 1, so the fourth byte
  // stays 0.
  for (std::uint32_t i = 1; i <= 3; ++i) {
    s = s * 134775813u + 1;
    std::uint32_t k = (i % 2 == 0) ? 2 : 'A';
    expected[i - 1] = static_cast<std::uint8_t>((k + i + ((s >> 16) & 0xFF)) & 0xFF);
  }
  ScrambleBytes(data.data(), 4, "AB");
  EXPECT_EQ(data[0], expected[0]);
  EXPECT_EQ(data[1], expected[1]);
  EXPECT_EQ(data[2], expected[2]);
  EXPECT_EQ(data[3], 0);
  EXPECT_EQ(RandomState(), 4321u) << "reseeded after scrambling";
}

TEST_F(ScramblerTest, OneByteAreaIsUnchangedButTheGeneratorMoves) {
  SetRandomState(77);
  std::uint8_t byte = 0x5A;
  ScrambleBytes(&byte, 1, "key");
  EXPECT_EQ(byte, 0x5A);
  EXPECT_EQ(RandomState(), 4321u);
}

TEST_F(ScramblerTest, OutsideTheDomainNothingHappens) {
  // State 77 would turn into 4321 if an empty key or a zero length got as far as the reseed.
  SetRandomState(77);
  std::uint8_t bytes[3] = {1, 2, 3};
  ScrambleBytes(bytes, 3, "");
  ScrambleBytes(bytes, 0, "key");
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(RandomState(), 77u);
}

TEST_F(ScramblerTest, LockTextKeepsItsLengthAndCutsTheKey) {
  std::string lock = ScrambleLock("CHECKWRD", "password");
  EXPECT_EQ(lock.size(), 8u);
  EXPECT_EQ(ScrambleLock(lock, "passwordEXTRA"), "CHECKWRD") << "key cut to 8 characters";
  EXPECT_EQ(ScrambleLock("TOOLONGLOCK", "pw").size(), 8u);
  EXPECT_NE(ScrambleLock(lock, "Password"), "CHECKWRD");
}

}  // namespace
}  // namespace model
