#pragma once

#include <QString>

namespace db::sqlite {

// Marks, for as long as it lives, that a fetch of this program reads the file at `path` on a
// connection of its own. A change of this program that finds the file locked waits for such a
// read to end, however long it takes: it ends by itself, and refusing the change because of the
// program's own fetch would make no sense to the user.
class ReadingFile {
 public:
  explicit ReadingFile(QString path);
  ~ReadingFile();
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;

 private:
  QString path_;
};

// Whether a fetch of this program reads the file at `path` now.
bool ThisProgramReads(const QString& path);

}  // namespace db::sqlite
