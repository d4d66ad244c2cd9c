#include "FileReaders.h"

#include <QHash>
#include <mutex>

namespace db::sqlite {
namespace {

std::mutex readersLock;
QHash<QString, int> readers;  // path to the number of fetches reading it; guarded by readersLock

}  // namespace

ReadingFile::ReadingFile(QString path) : path_(std::move(path)) {
  const std::lock_guard lock(readersLock);
  ++readers[path_];
}

ReadingFile::~ReadingFile() {
  const std::lock_guard lock(readersLock);
  if (--readers[path_] == 0) readers.remove(path_);
}

bool ThisProgramReads(const QString& path) {
  const std::lock_guard lock(readersLock);
  return readers.contains(path);
}

}  // namespace db::sqlite
