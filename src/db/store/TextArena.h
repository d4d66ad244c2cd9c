#pragma once

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

#include "LargeBlocks.h"

namespace db {

// Holds many texts as UTF-16 in chunks of 2 MiB (large blocks, see LargeBlocks.h), back to back,
// with no heap object and no terminator per text: the caller keeps each text's reference and
// length. Chunks never move, so a text stays where it is until clear(). A text longer than a chunk
// gets a chunk of its own.
class TextArena {
 public:
  using Reference = quint32;  // chunk number in the high half, offset in the low half

  struct Span {
    Reference reference = 0;  // where the text starts
    quint32 length = 0;       // UTF-16 units
  };

  TextArena();
  TextArena(TextArena&&) noexcept;
  TextArena& operator=(TextArena&&) noexcept;
  ~TextArena();

  Span appendUtf8(QByteArrayView utf8);
  Span append(QStringView text);
  QStringView text(Reference reference, quint32 length) const {
    if (length == 0) return QStringView(u"", 0);
    const Chunk& chunk = chunks_[reference >> kOffsetBits];
    return QStringView(chunk.begin() + (reference & kOffsetMask), length);
  }

  // From now on no text moves, not even while the first chunk is small: another thread may read
  // texts while this one appends (see FetchedRows). A small chunk that fills is left as it is,
  // and the next one is twice as large, up to a whole chunk.
  void keepTextsInPlace() { inPlace_ = true; }

  // Gives back the unused end of the last chunk, once a result is complete.
  void shrinkToFit();
  void clear();
  std::size_t memoryBytes() const;

 private:
  static constexpr int kOffsetBits = 20;
  static constexpr Reference kOffsetMask = (Reference{1} << kOffsetBits) - 1;
  static constexpr std::size_t kMaximumChunks = std::size_t{1} << (32 - kOffsetBits);

  // Set by keepTextsInPlace(): the first chunk is no longer grown (which may move it) nor a heap
  // chunk shrunk. Like the rest, written by the one thread that uses the arena at a time.
  bool inPlace_ = false;

  struct Chunk {
    Block units;               // the UTF-16 units
    std::size_t capacity = 0;  // units allocated
    std::size_t used = 0;      // units written, from the start

    char16_t* begin() const { return static_cast<char16_t*>(units.data()); }
  };

  // Makes room for `units` more units in the last chunk; returns where they go.
  char16_t* reserve(std::size_t units);
  Span commit(std::size_t length);

  std::vector<Chunk> chunks_;   // in the order made; texts are appended to the last
  QStringDecoder utf8Decoder_;  // for appendUtf8(); stateless, so one text never affects the next
};

}  // namespace db
