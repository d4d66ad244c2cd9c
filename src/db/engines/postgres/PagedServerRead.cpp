#include "PagedServerRead.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>
#include <list>
#include <mutex>
#include <thread>

#include "CopiedRows.h"
#include "ServerAnswer.h"
#include "ServerError.h"
#include "ServerTypes.h"
#include "ServerWait.h"
#include "db/api/DatabaseError.h"
#include "db/fetch/FetchStop.h"
#include "db/fetch/PagedReading.h"

namespace db::postgres {
namespace {

const QByteArray kBeginSnapshot = "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY; ";

// Appends straight to a page of its own, which nobody else reads meanwhile.
class PageSink : public RowSink {
 public:
  explicit PageSink(RowStore& page) : page_(page) {}
  void begin(RowStore store) override { page_ = std::move(store); }
  void append(const std::function<void(RowStore&)>& append) override {
    ThrowIfFetchStopped();
    append(page_);
  }

 private:
  RowStore& page_;
};

// The snapshot of the first connection's transaction, for the others to share; empty where none
// can be exported (a standby). What the server sends is checked before it goes into a statement.
QString ExportSnapshot(PGconn* server) {
  if (!PQsendQuery(
          server, "SELECT CASE WHEN pg_is_in_recovery() THEN NULL ELSE pg_export_snapshot() END")) {
    ThrowDatabaseError(ConnectionMessage(server));
  }
  const ResultHandle result = TakeAnswer(server);
  if (!Succeeded(result.get())) ThrowServerError(server, result.get());
  const QString request = QStringLiteral("the request for the snapshot the rows are read in");
  const CheckedAnswer answer(result.get(), request, AnswerShape::OneRow({server_type::kText}));
  if (answer.isNull(0, 0)) return QString();
  const QString snapshot = QString::fromLatin1(answer.text(0, 0));
  static const QRegularExpression kSnapshotName(QStringLiteral("^[0-9A-Fa-f-]{1,64}$"));
  if (!kSnapshotName.match(snapshot).hasMatch()) {
    answer.refuse(ShownValue(answer.text(0, 0)) + QStringLiteral(" for the snapshot's name"));
  }
  return snapshot;
}

// The keys in order, as COPY's text gives them.
std::vector<qint64> CopyKeys(PGconn* server, const WholeTableRead& read) {
  const QByteArray request = (QStringLiteral("COPY (SELECT %1 FROM %2 ORDER BY %1) TO STDOUT")
                                  .arg(read.pagingKey, read.table))
                                 .toUtf8();
  if (!PQsendQuery(server, request.constData())) ThrowDatabaseError(ConnectionMessage(server));
  ServerWait wait(server);
  std::vector<qint64> keys;
  ResultHandle failure;
  QString unexpected;  // what of the answer is not as asked: the first thing found
  bool copied = false;
  bool readable = true;
  while (PGresult* next = wait.nextResult()) {
    ResultHandle result(next);
    if (PQresultStatus(result.get()) == PGRES_COPY_OUT) {
      if (unexpected.isEmpty()) {
        unexpected = copied ? QStringLiteral("the keys came twice")
                            : ColumnsMismatch(result.get(), {kAnyServerType});
      }
      copied = true;
      readable = readable && unexpected.isEmpty();
      for (;;) {
        char* buffer = nullptr;
        const int length = PQgetCopyData(server, &buffer, 1);
        if (length > 0) {
          bool number = false;
          const qint64 key = QByteArrayView(buffer, length).trimmed().toLongLong(&number);
          PQfreemem(buffer);
          readable = readable && number;
          if (number) keys.push_back(key);
          continue;
        }
        if (length < 0 || !wait.awaitMore()) break;
      }
    } else if (!Succeeded(result.get()) && !failure) {
      failure = std::move(result);
    }
  }
  if (failure) ThrowServerError(server, failure.get());
  if (!copied) unexpected = QStringLiteral("no keys came");
  if (unexpected.isEmpty() && !readable) unexpected = QStringLiteral("a key that is not a number");
  if (unexpected.isEmpty() && !std::is_sorted(keys.begin(), keys.end())) {
    unexpected = QStringLiteral("the keys out of order");
  }
  if (!unexpected.isEmpty()) {
    ThrowUnexpectedAnswer(QStringLiteral("the read of the table's keys"), unexpected);
  }
  return keys;
}

QString PageSelect(const WholeTableRead& read, qint64 first, qint64 last) {
  return read.unordered +
         QStringLiteral(" WHERE %1 BETWEEN %2 AND %3").arg(read.pagingKey).arg(first).arg(last) +
         read.orderBy;
}

// The rows of `page` by their place, before the keys are known: from the nearer end of the
// table, which the server walks a row at a time to the page.
QString PageByPlaceSelect(const WholeTableRead& read, int page, int rows) {
  const int first = page * kPageRows;
  const int count = std::min(kPageRows, rows - first);
  if (first < rows / 2) {
    return read.select + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(first);
  }
  return QStringLiteral("SELECT * FROM (%1 ORDER BY %2 DESC LIMIT %3 OFFSET %4) AS page")
             .arg(read.unordered, read.pagingKey)
             .arg(count)
             .arg(rows - first - count) +
         read.orderBy;
}

RowStore CopyPage(PGconn* server, QByteArray before, const QString& select, int expectedRows,
                  std::vector<ServerColumn>& columns) {
  CopyRequest request;
  request.before = std::move(before);
  request.copySelect = select;
  RowStore pageRows(ServerStorage(columns));
  PageSink pageSink(pageRows);
  CopyRowsInto(server, request, columns, nullptr, pageSink);
  pageRows.shrinkToFit();
  if (pageRows.rowCount() != expectedRows) ThrowTableChangedWhileRead();
  return pageRows;
}

// The rows of the table, counted by the server.
int CountRows(PGconn* server, const WholeTableRead& read) {
  const QByteArray request = (QStringLiteral("SELECT count(*) FROM ") + read.table).toUtf8();
  if (!PQsendQuery(server, request.constData())) ThrowDatabaseError(ConnectionMessage(server));
  const ResultHandle result = TakeAnswer(server);
  if (!Succeeded(result.get())) ThrowServerError(server, result.get());
  const CheckedAnswer answer(result.get(), QStringLiteral("the count of the table's rows"),
                             AnswerShape::OneRow({server_type::kInt8}));
  const qint64 rows = answer.number(0, 0);
  if (rows < 0 || rows > kMostPagedRows) {
    answer.refuse(
        QStringLiteral("%1 rows, where a count the program can hold was expected").arg(rows));
  }
  return static_cast<int>(rows);
}

// Reads pages until none is left to take; `before` opens the connection's transaction with its
// first page.
void CopyPages(PGconn* server, QByteArray before, const WholeTableRead& read,
               std::vector<ServerColumn>& columns, const std::vector<qint64>& keys, RowSink& sink) {
  const int rows = static_cast<int>(keys.size());
  for (int page = sink.nextPage(); page >= 0; page = sink.nextPage()) {
    const int first = page * kPageRows;
    const int last = std::min(first + kPageRows, rows) - 1;
    sink.placePage(page,
                   CopyPage(server, std::exchange(before, QByteArray()),
                            PageSelect(read, keys[first], keys[last]), last - first + 1, columns));
  }
}

// Runs a request that returns no rows; throws core::EOleException with the server's text.
void RunRequest(PGconn* server, const QByteArray& request) {
  if (!PQsendQuery(server, request.constData())) ThrowDatabaseError(ConnectionMessage(server));
  ServerWait wait(server);
  ResultHandle failure;
  while (PGresult* next = wait.nextResult()) {
    ResultHandle result(next);
    if (!Succeeded(result.get()) && !failure) failure = std::move(result);
  }
  if (failure) ThrowServerError(server, failure.get());
}

// The readers beside the first, each on a connection of its own in the shared snapshot. A reader
// takes pages only once its transaction has begun in that snapshot; one that cannot connect, or
// is still beginning when no page is left (a pooler with no server connection to spare keeps it
// waiting), leaves the pages to the others. A failure of one while it reads is the fetch's.
//
// The first reader starts while the first connection reads the keys, which over a slow link take
// a while: it counts the rows, which begins the pages (the last page is read first, for Last and
// Ctrl+End are the next thing many do), and reads the pages asked for by their place until the
// keys have come. The others start with the keys.
class SideReaders {
 public:
  SideReaders(const ServerLogin& login, const WholeTableRead& read, QString snapshot,
              const std::vector<ServerColumn>& columns, RowSink& sink)
      : login_(login),
        read_(read),
        snapshot_(std::move(snapshot)),
        columns_(columns),
        sink_(sink) {}
  ~SideReaders() {
    for (Reader& reader : readers_) reader.stop = true;
    join();
  }
  SideReaders(const SideReaders&) = delete;
  SideReaders& operator=(const SideReaders&) = delete;

  void start(unsigned count) {
    for (unsigned started = 0; started < count; ++started) {
      Reader& reader = readers_.emplace_back();
      reader.counts = readers_.size() == 1;
      try {
        reader.thread = std::thread([this, &reader] { run(reader); });
      } catch (const std::system_error&) {
        reader.done = true;
      }
    }
  }

  unsigned started() const { return static_cast<unsigned>(readers_.size()); }

  // The keys, once the first connection has read them, which must then stay as they are until
  // finish(): begins the pages, unless a count has begun them already.
  void setKeys(const std::vector<qint64>& keys) {
    const std::lock_guard lock(mutex_);
    const int rows = static_cast<int>(keys.size());
    if (countedRows_ >= 0) {
      if (countedRows_ != rows) ThrowTableChangedWhileRead();
      sink_.setFirstKeys(FirstKeysOfPages(keys));
    } else {
      // The first page, here already, becomes the first of the pages.
      sink_.beginPages(RowStore(ServerStorage(columns_)), rows, kPageRows, FirstKeysOfPages(keys));
      countedRows_ = rows;
    }
    keys_ = &keys;
  }

  // Once this thread's own pages are read: waits for the readers reading pages, stops those still
  // beginning, and passes on a stop of the fetch; throws the first failure of one.
  void finish() {
    for (;;) {
      bool allDone = true;
      for (Reader& reader : readers_) {
        if (!reader.begun || FetchStopRequested()) reader.stop = true;
        allDone = allDone && reader.done;
      }
      if (allDone) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Reader {
    bool counts = false;             // it counts the rows, if the keys have not come first
    std::atomic<bool> stop{false};   // its own stop flag, for its waits
    std::atomic<bool> begun{false};  // its transaction is in the snapshot: it may hold a page
    std::atomic<bool> done{false};
    std::thread thread;
  };

  void run(Reader& reader) {
    SetThreadStopFlag(&reader.stop);
    try {
      ConnectionHandle server = OpenFetchConnection(login_);
      RunRequest(server.get(),
                 kBeginSnapshot + "SET TRANSACTION SNAPSHOT '" + snapshot_.toLatin1() + "'");
      reader.begun = true;
      std::vector<ServerColumn> columns = columns_;
      if (reader.counts && !keys_) {
        const int rows = CountRows(server.get(), read_);
        if (beginPagesByCount(rows)) readPagesByPlace(server.get(), reader, columns, rows);
      }
      if (const std::vector<qint64>* keys = keys_; keys && !reader.stop) {
        CopyPages(server.get(), QByteArray(), read_, columns, *keys, sink_);
      }
    } catch (...) {
      // Before it began, or after a stop, nothing of it matters.
      const std::lock_guard lock(mutex_);
      if (reader.begun && !reader.stop && !failure_) failure_ = std::current_exception();
    }
    SetThreadStopFlag(nullptr);
    reader.done = true;
  }

  // Begins the pages with the rows counted, unless the keys have come first.
  bool beginPagesByCount(int rows) {
    const std::lock_guard lock(mutex_);
    if (countedRows_ >= 0) return false;
    if (rows < kPageRows) ThrowTableChangedWhileRead();  // the first page was a whole one
    sink_.beginPages(RowStore(ServerStorage(columns_)), rows, kPageRows, {});
    countedRows_ = rows;
    return true;
  }

  void readPagesByPlace(PGconn* server, const Reader& reader, std::vector<ServerColumn>& columns,
                        int rows) {
    while (!keys_ && !reader.stop) {
      const int page = sink_.nextPage();
      if (page < 0) break;
      sink_.placePage(page, CopyPageByPlace(server, read_, columns, page, rows));
    }
  }

  void join() {
    for (Reader& reader : readers_) {
      if (reader.thread.joinable()) reader.thread.join();
    }
  }

  const ServerLogin& login_;
  const WholeTableRead& read_;
  const QString snapshot_;
  const std::vector<ServerColumn>& columns_;
  RowSink& sink_;
  std::atomic<const std::vector<qint64>*> keys_{nullptr};
  std::mutex mutex_;
  int countedRows_ = -1;        // guarded by mutex_; the pages have begun once it is known
  std::exception_ptr failure_;  // guarded by mutex_
  std::list<Reader> readers_;   // a reader's place stays put while others are added
};

}  // namespace

RowStore CopyPageByPlace(PGconn* server, const WholeTableRead& read,
                         std::vector<ServerColumn>& columns, int page, int rows) {
  const int count = std::min(kPageRows, rows - page * kPageRows);
  return CopyPage(server, QByteArray(), PageByPlaceSelect(read, page, rows), count, columns);
}

void CopyTableInPages(const ServerLogin& login, const WholeTableRead& read,
                      std::vector<ServerColumn>& columns, ResultHandle* shape, RowSink& sink) {
  ConnectionHandle server = OpenFetchConnection(login);
  // One transaction for every page: they all come from the table as it was at the open.
  CopyRequest first;
  first.before = kBeginSnapshot;
  first.describeSelect = read.select;
  first.copySelect = read.select + QStringLiteral(" LIMIT %1").arg(kPageRows);
  if (CopyRowsInto(server.get(), first, columns, shape, sink) < kPageRows) return;
  const QString snapshot = ExportSnapshot(server.get());
  SideReaders sideReaders(login, read, snapshot, columns, sink);
  const bool shared = !snapshot.isEmpty();
  if (shared && PageReaderCount(std::numeric_limits<int>::max()) > 1) sideReaders.start(1);
  const std::vector<qint64> keys = CopyKeys(server.get(), read);
  if (static_cast<int>(keys.size()) < kPageRows) ThrowTableChangedWhileRead();
  sideReaders.setKeys(keys);
  const unsigned readers = PageReaderCount(PageCount(static_cast<int>(keys.size())));
  if (shared && readers > 1 + sideReaders.started()) {
    sideReaders.start(readers - 1 - sideReaders.started());
  }
  CopyPages(server.get(), QByteArray(), read, columns, keys, sink);
  sideReaders.finish();
}

}  // namespace db::postgres
