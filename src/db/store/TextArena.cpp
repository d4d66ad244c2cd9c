#include "TextArena.h"

#include <algorithm>
#include <cstring>

#include "ReadyBlocks.h"
#include "db/api/DatabaseError.h"

namespace db {
namespace {

constexpr std::size_t kChunkUnits = kLargeBlockBytes / sizeof(char16_t);
constexpr std::size_t kFirstChunkUnits = 256;

bool IsContinuation(unsigned byte) {
  return (byte & 0xC0) == 0x80;
}

// Decodes text whose characters all lie in the Basic Multilingual Plane, one to three UTF-8
// bytes each, which is nearly every text of a table, faster than the general decoder does with
// three-byte characters. Returns the units written, or -1 at anything else (a four-byte
// character, bytes that are not valid UTF-8, a noncharacter, a leading byte order mark), which
// the general decoder then takes whole, so that the result is always the one it gives.
qsizetype DecodeBasicPlaneUtf8(QByteArrayView utf8, char16_t* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = in + utf8.size();
  char16_t* const start = out;
  while (in < end) {
    const unsigned lead = *in;
    if (lead < 0x80) {
      *out++ = static_cast<char16_t>(lead);
      ++in;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      if (end - in < 2 || !IsContinuation(in[1])) return -1;
      *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[1] & 0x3F));
      in += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (end - in < 3 || !IsContinuation(in[1]) || !IsContinuation(in[2])) return -1;
      const unsigned unit = ((lead & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F);
      const bool overlong = unit < 0x800;
      const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
      const bool nonCharacter = (unit >= 0xFDD0 && unit <= 0xFDEF) || unit >= 0xFFFE;
      const bool byteOrderMark = unit == 0xFEFF && out == start;
      if (overlong || surrogate || nonCharacter || byteOrderMark) return -1;
      *out++ = static_cast<char16_t>(unit);
      in += 3;
    } else {
      return -1;
    }
  }
  return out - start;
}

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
    if (last.capacity - last.used >= units) return last.begin() + last.used;
    // The first chunk grows as a block grows, up to a full chunk, so that a small result stays
    // small.
    if (!inPlace_ && chunks_.size() == 1 && last.capacity < kChunkUnits &&
        last.used + units <= kChunkUnits) {
      const std::size_t grown =
          GrownBlockBytes(last.capacity * sizeof(char16_t)) / sizeof(char16_t);
      const std::size_t capacity = std::min(kChunkUnits, std::max(grown, last.used + units));
      last.units.grow(capacity * sizeof(char16_t));
      last.capacity = capacity;
      return last.begin() + last.used;
    }
  }
  if (chunks_.size() >= kMaximumChunks) ThrowDatabaseError(QStringLiteral("Out of memory"));
  std::size_t standard = chunks_.empty() ? kFirstChunkUnits : kChunkUnits;
  if (inPlace_ && !chunks_.empty()) standard = std::min(kChunkUnits, 2 * chunks_.back().capacity);
  Chunk chunk;
  chunk.capacity = std::max(units, standard);
  chunk.units = ReadyBlocks::NewBlock(chunk.capacity * sizeof(char16_t));
  chunks_.push_back(std::move(chunk));
  return chunks_.back().begin();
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
  char16_t* start = reserve(utf8.size());
  qsizetype length = DecodeBasicPlaneUtf8(utf8, start);
  if (length < 0) {
    QChar* const units = reinterpret_cast<QChar*>(start);
    length = utf8Decoder_.appendToBuffer(units, utf8) - units;
  }
  return commit(static_cast<std::size_t>(length));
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
  if (inPlace_ && !last.units.mapped()) return;  // a block on the heap may move as it shrinks
  last.units.shrink(last.used * sizeof(char16_t));
  last.capacity = last.used;
}

void TextArena::clear() {
  chunks_.clear();
}

std::size_t TextArena::memoryBytes() const {
  std::size_t bytes = chunks_.capacity() * sizeof(Chunk);
  for (const Chunk& chunk : chunks_) bytes += chunk.units.heldBytes();
  return bytes;
}

}  // namespace db
