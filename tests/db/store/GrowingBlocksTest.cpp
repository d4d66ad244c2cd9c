// The memory a result is read into grows while rows arrive: from the heap into address space of
// its own, step by step within it, and past it. Whatever was written must stay, wherever the block
// moves, and giving back the unused end must keep the rest.
#include <QString>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "GoogleTestSupport.h"
#include "db/store/ChunkedArray.h"
#include "db/store/LargeBlocks.h"
#include "db/store/TextArena.h"

namespace {

// The byte written at `offset`: differs from its neighbours and from page to page.
unsigned char PatternByte(std::size_t offset) {
  return static_cast<unsigned char>((offset * 131 + offset / 4096) & 0xFF);
}

void Fill(db::Block& block, std::size_t from, std::size_t to) {
  auto* bytes = static_cast<unsigned char*>(block.data());
  for (std::size_t offset = from; offset < to; ++offset) bytes[offset] = PatternByte(offset);
}

// The first offset whose byte is not the pattern's, or `to` when all are.
std::size_t FirstWrongByte(const db::Block& block, std::size_t to) {
  const auto* bytes = static_cast<const unsigned char*>(block.data());
  for (std::size_t offset = 0; offset < to; ++offset) {
    if (bytes[offset] != PatternByte(offset)) return offset;
  }
  return to;
}

struct GrowthCase {
  std::string name;
  std::vector<std::size_t> sizes;  // the block is made with the first and grown to each next

  friend void PrintTo(const GrowthCase& growth, std::ostream* out) { *out << growth.name; }
};

class BlockGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(BlockGrowth, KeepsWhatWasWrittenAndGivesBackTheEnd) {
  const std::vector<std::size_t>& sizes = GetParam().sizes;
  db::Block block(sizes.front());
  Fill(block, 0, sizes.front());
  for (std::size_t step = 1; step < sizes.size(); ++step) {
    block.grow(sizes[step]);
    ASSERT_EQ(block.bytes(), sizes[step]);
    ASSERT_EQ(FirstWrongByte(block, sizes[step - 1]), sizes[step - 1])
        << "after growing to " << sizes[step];
    Fill(block, sizes[step - 1], sizes[step]);
  }
  const std::size_t kept = sizes.back() / 3 + 1;
  block.shrink(kept);
  EXPECT_EQ(block.bytes(), kept);
  EXPECT_EQ(FirstWrongByte(block, kept), kept);
  EXPECT_GE(block.heldBytes(), kept);
  EXPECT_LT(block.heldBytes(), sizes.back());
}

constexpr std::size_t kKiB = 1024;

INSTANTIATE_TEST_SUITE_P(
    GrowingBlocks, BlockGrowth,
    testing::Values(
        GrowthCase{"WithinTheHeap", {16, 200, 4 * kKiB, 40 * kKiB}},
        GrowthCase{"FromTheHeapIntoItsOwnSpace", {16, 1000, 60 * kKiB, 70 * kKiB, 300 * kKiB}},
        GrowthCase{"StepByStepWithinItsSpace",
                   {100 * kKiB, 132 * kKiB, 164 * kKiB + 5, 1024 * kKiB, db::kLargeBlockBytes}},
        GrowthCase{"PastItsSpace",
                   {64 * kKiB, 2 * db::kLargeBlockBytes + 3, 5 * db::kLargeBlockBytes}},
        GrowthCase{"ALargeBlockGrowing", {db::kLargeBlockBytes, db::kLargeBlockBytes + 4097}},
        GrowthCase{"FromNothing", {0, 1, 128 * kKiB}}),
    CaseName());

// A column of numbers as long as a large result's: its first chunk grows through the heap and
// its own space, then full chunks follow.
TEST(GrowingStore, ArrayKeepsEveryValueAcrossChunks) {
  constexpr std::size_t kCount = 3 * db::ChunkedArray<std::int64_t>::kChunkSize + 12345;
  db::ChunkedArray<std::int64_t> values;
  for (std::size_t index = 0; index < kCount; ++index) {
    values.push_back(static_cast<std::int64_t>(index * 2654435761u));
  }
  values.shrinkToFit();
  ASSERT_EQ(values.size(), kCount);
  for (std::size_t index = 0; index < kCount; ++index) {
    ASSERT_EQ(values[index], static_cast<std::int64_t>(index * 2654435761u)) << "at " << index;
  }
}

// Texts filling the first chunk of an arena while it grows, and spilling into the next; an arena
// that keeps its texts in place (another thread reads them while rows arrive) never moves one.
class TextArenaGrowth : public testing::TestWithParam<bool> {};

TEST_P(TextArenaGrowth, KeepsEveryText) {
  const bool inPlace = GetParam();
  db::TextArena arena;
  if (inPlace) arena.keepTextsInPlace();
  std::vector<db::TextArena::Span> spans;
  std::vector<const QChar*> firstPlaces;
  const auto textOf = [](std::size_t index) {
    return QStringLiteral("訂單 %1 送貨地址").arg(index).repeated(1 + index % 7);
  };
  for (std::size_t index = 0; index < 60000; ++index) {
    spans.push_back(arena.appendUtf8(textOf(index).toUtf8()));
    if (index < 50) firstPlaces.push_back(arena.text(spans[index].reference, 1).data());
  }
  arena.shrinkToFit();
  for (std::size_t index = 0; index < spans.size(); ++index) {
    const QStringView text = arena.text(spans[index].reference, spans[index].length);
    ASSERT_EQ(text.toString(), textOf(index)) << "at " << index;
    if (inPlace && index < firstPlaces.size()) ASSERT_EQ(text.data(), firstPlaces[index]);
  }
}

INSTANTIATE_TEST_SUITE_P(GrowingStore, TextArenaGrowth, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "InPlace" : "GrowingFirstChunk");
                         });

}  // namespace
