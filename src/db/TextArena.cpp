#include "TextArena.h"

#include <algorithm>
#include <cstring>

#include "DatabaseError.h"

namespace db {
namespace {

constexpr int kOffsetBits = 20;
constexpr std::size_t kChunkUnits = std::size_t{1} << kOffsetBits;  // 2 MiB of UTF-16
constexpr std::size_t kMaximumChunks = (std::size_t{1} << (32 - kOffsetBits)) - 1;
constexpr std::size_t kFirstChunkUnits = 256;
constexpr char16_t kLongTextMark = 0xFFFF;  // a prefix of three units: mark, high and low half

}  // namespace

TextArena::TextArena()
    : utf8Decoder_(QStringDecoder::Utf8,
                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom) {}
TextArena::TextArena(TextArena&&) noexcept = default;
TextArena& TextArena::operator=(TextArena&&) noexcept = default;
TextArena::~TextArena() = default;

std::size_t TextArena::prefixUnits(std::size_t maximumLength) {
  return maximumLength < kLongTextMark ? 1 : 3;
}

void TextArena::writePrefix(char16_t* at, std::size_t prefixUnits, std::size_t length) {
  if (prefixUnits == 1) {
    at[0] = static_cast<char16_t>(length);
    return;
  }
  at[0] = kLongTextMark;
  at[1] = static_cast<char16_t>(length >> 16);
  at[2] = static_cast<char16_t>(length & 0xFFFF);
}

char16_t* TextArena::reserve(std::size_t units) {
  if (!chunks_.empty()) {
    Chunk& last = chunks_.back();
    if (last.capacity - last.used >= units) return last.units.get() + last.used;
    // The first chunk grows by doubling up to a full chunk, so that a small result stays small.
    if (chunks_.size() == 1 && last.capacity < kChunkUnits && last.used + units <= kChunkUnits) {
      const std::size_t capacity = std::min(
          kChunkUnits, std::max<std::size_t>(std::size_t{last.capacity} * 2, last.used + units));
      auto grown = std::make_unique_for_overwrite<char16_t[]>(capacity);
      std::memcpy(grown.get(), last.units.get(), last.used * sizeof(char16_t));
      last.units = std::move(grown);
      last.capacity = static_cast<quint32>(capacity);
      return last.units.get() + last.used;
    }
  }
  if (chunks_.size() >= kMaximumChunks) ThrowDatabaseError(QStringLiteral("Out of memory"));
  const std::size_t capacity =
      std::max(units, chunks_.empty() ? std::max(kFirstChunkUnits, units) : kChunkUnits);
  Chunk chunk;
  chunk.units = std::make_unique_for_overwrite<char16_t[]>(capacity);
  chunk.capacity = static_cast<quint32>(capacity);
  chunks_.push_back(std::move(chunk));
  return chunks_.back().units.get();
}

TextArena::Reference TextArena::referenceToEnd() const {
  const Chunk& last = chunks_.back();
  return static_cast<Reference>(((chunks_.size() - 1) << kOffsetBits) | last.used);
}

TextArena::Reference TextArena::appendUtf8(QByteArrayView utf8) {
  // UTF-8 never takes fewer bytes than UTF-16 takes units, so its size bounds the room needed.
  const std::size_t prefix = prefixUnits(utf8.size());
  char16_t* start = reserve(prefix + utf8.size());
  QChar* textStart = reinterpret_cast<QChar*>(start + prefix);
  const QChar* textEnd = utf8Decoder_.appendToBuffer(textStart, utf8);
  const std::size_t length = textEnd - textStart;
  writePrefix(start, prefix, length);
  const Reference reference = referenceToEnd();
  chunks_.back().used += static_cast<quint32>(prefix + length);
  return reference;
}

TextArena::Reference TextArena::append(QStringView text) {
  const std::size_t prefix = prefixUnits(text.size());
  char16_t* start = reserve(prefix + text.size());
  writePrefix(start, prefix, text.size());
  std::memcpy(start + prefix, text.utf16(), text.size() * sizeof(char16_t));
  const Reference reference = referenceToEnd();
  chunks_.back().used += static_cast<quint32>(prefix + text.size());
  return reference;
}

QStringView TextArena::text(Reference reference) const {
  const Chunk& chunk = chunks_[reference >> kOffsetBits];
  const char16_t* at = chunk.units.get() + (reference & (kChunkUnits - 1));
  if (at[0] != kLongTextMark) return QStringView(at + 1, at[0]);
  const std::size_t length = (std::size_t{at[1]} << 16) | at[2];
  return QStringView(at + 3, static_cast<qsizetype>(length));
}

void TextArena::clear() {
  chunks_.clear();
}

std::size_t TextArena::memoryBytes() const {
  std::size_t bytes = chunks_.capacity() * sizeof(Chunk);
  for (const Chunk& chunk : chunks_) bytes += std::size_t{chunk.capacity} * sizeof(char16_t);
  return bytes;
}

}  // namespace db
