#pragma once

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

namespace db {

// Holds many texts as UTF-16 in large chunks, each text behind a length prefix, so that a text
// costs its characters plus one unit and no heap object of its own. A text is named by a 32-bit
// reference (chunk number and offset); chunks never move, so a reference stays valid until
// clear(). Texts longer than a chunk get a chunk of their own.
class TextArena {
 public:
  using Reference = quint32;
  static constexpr Reference kNoText = 0xFFFFFFFFu;  // never a reference to a text

  TextArena();
  TextArena(TextArena&&) noexcept;
  TextArena& operator=(TextArena&&) noexcept;
  ~TextArena();

  Reference appendUtf8(QByteArrayView utf8);
  Reference append(QStringView text);
  QStringView text(Reference reference) const;

  void clear();
  std::size_t memoryBytes() const;

 private:
  struct Chunk {
    std::unique_ptr<char16_t[]> units;
    quint32 capacity = 0;  // units allocated
    quint32 used = 0;      // units written, from the start
  };

  // Makes room for `units` more units in the last chunk; returns where they go.
  char16_t* reserve(std::size_t units);
  Reference referenceToEnd() const;
  static std::size_t prefixUnits(std::size_t maximumLength);
  static void writePrefix(char16_t* at, std::size_t prefixUnits, std::size_t length);

  std::vector<Chunk> chunks_;
  QStringDecoder utf8Decoder_;
};

}  // namespace db
