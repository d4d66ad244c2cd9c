#include "TextArena.h"

#include <algorithm>
#include <cstring>

#include "DatabaseError.h"

namespace db {
namespace {

constexpr std::size_t kChunkUnits = std::size_t{1} << 16;
constexpr std::size_t kMaximumChunks = std::size_t{1} << 16;
constexpr std::size_t kFirstChunkUnits = 256;

}  // namespace

TextArena::TextArena()
    : utf8Decoder_(QStringDecoder::Utf8,
                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom) {}
TextArena::TextArena(TextArena&&) noexcept = default;
TextArena& TextArena::operator=(TextArena&&) noexcept = default;
TextArena::~TextArena() = default;

char16_t* TextArena::reserve(std::size_t units) {
  if (!chunks_.empty()) {
    Chunk& last = chunks_.back();
    if (last.capacity - last.used >= units) return last.units.get() + last.used;
    // The first chunk grows by doubling up to a full chunk, so that a small result stays small.
    if (chunks_.size() == 1 && last.capacity < kChunkUnits && last.used + units <= kChunkUnits) {
      const std::size_t capacity =
          std::min(kChunkUnits, std::max(last.capacity * 2, last.used + units));
      auto grown = std::make_unique_for_overwrite<char16_t[]>(capacity);
      std::memcpy(grown.get(), last.units.get(), last.used * sizeof(char16_t));
      last.units = std::move(grown);
      last.capacity = capacity;
      return last.units.get() + last.used;
    }
  }
  if (chunks_.size() >= kMaximumChunks) ThrowDatabaseError(QStringLiteral("Out of memory"));
  const std::size_t standard = chunks_.empty() ? kFirstChunkUnits : kChunkUnits;
  Chunk chunk;
  chunk.capacity = std::max(units, standard);
  chunk.units = std::make_unique_for_overwrite<char16_t[]>(chunk.capacity);
  chunks_.push_back(std::move(chunk));
  return chunks_.back().units.get();
}

TextArena::Span TextArena::commit(std::size_t length) {
  if (length == 0) return Span{};  // needs no room, and may come when the last chunk is full
  Chunk& last = chunks_.back();
  const Span span{static_cast<Reference>(((chunks_.size() - 1) << kOffsetBits) | last.used),
                  static_cast<quint32>(length)};
  // A text that filled a chunk of its own leaves it full, so the next text starts a new one.
  last.used += length;
  if (last.capacity > kChunkUnits) last.used = last.capacity;
  return span;
}

TextArena::Span TextArena::appendUtf8(QByteArrayView utf8) {
  // UTF-8 never takes fewer bytes than UTF-16 takes units, so its size bounds the room needed.
  QChar* start = reinterpret_cast<QChar*>(reserve(utf8.size()));
  const QChar* end = utf8Decoder_.appendToBuffer(start, utf8);
  return commit(end - start);
}

TextArena::Span TextArena::append(QStringView text) {
  if (text.isEmpty()) return Span{};  // an empty view may hold no pointer to copy from
  char16_t* start = reserve(text.size());
  std::memcpy(start, text.utf16(), text.size() * sizeof(char16_t));
  return commit(text.size());
}

void TextArena::shrinkToFit() {
  chunks_.shrink_to_fit();
  if (chunks_.empty()) return;
  Chunk& last = chunks_.back();
  if (last.used == last.capacity) return;
  if (last.used == 0) {
    chunks_.pop_back();
    return;
  }
  auto fitted = std::make_unique_for_overwrite<char16_t[]>(last.used);
  std::memcpy(fitted.get(), last.units.get(), last.used * sizeof(char16_t));
  last.units = std::move(fitted);
  last.capacity = last.used;
}

void TextArena::clear() {
  chunks_.clear();
}

std::size_t TextArena::memoryBytes() const {
  std::size_t bytes = chunks_.capacity() * sizeof(Chunk);
  for (const Chunk& chunk : chunks_) bytes += chunk.capacity * sizeof(char16_t);
  return bytes;
}

}  // namespace db
