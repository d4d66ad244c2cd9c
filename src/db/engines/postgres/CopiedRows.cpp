#include "CopiedRows.h"

#include "ServerAnswer.h"
#include "ServerError.h"
#include "ServerResultColumns.h"
#include "ServerWait.h"
#include "db/FetchTuning.h"
#include "db/api/DatabaseError.h"

namespace db::postgres {
namespace {

// The character a backslash escape stands for in COPY's text format; the server writes no
// octal or hexadecimal escapes, and any other escaped character stands for itself.
char Unescaped(char escape) {
  switch (escape) {
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    default:
      return escape;
  }
}

void AppendCopiedRow(const CopyTextRow& row, ServerRowReader& reader, RowStore& store) {
  reader.append(store, [&row](int column) -> std::optional<QByteArrayView> {
    if (row.isNull(column)) return std::nullopt;
    return row.text(column);
  });
  store.endAppendedRow();
}

struct CopyBuffer {
  char* data = nullptr;
  ~CopyBuffer() { PQfreemem(data); }
};

const QString kRowsRequest = QStringLiteral("the read of the rows");

// Takes the rows of a running COPY into the sink's store, as many at a time as libpq holds. A row
// that cannot be read is said in `unreadable`, and then the rest are taken and dropped, so that
// the connection is ready again.
void ReadCopyData(PGconn* server, ServerWait& wait, const std::vector<ServerColumn>& columns,
                  RowSink& sink, int& rows, QString& unreadable) {
  CopyTextRow row;
  ServerRowReader reader(columns);
  const int columnCount = static_cast<int>(columns.size());
  for (;;) {
    int length = 0;
    sink.append([&](RowStore& store) {
      for (int taken = 0; taken < kRowsPerAppend; ++taken) {
        CopyBuffer buffer;
        length = PQgetCopyData(server, &buffer.data, 1);
        if (length <= 0) return;  // none held yet, the end, or a failure
        ++rows;
        if (!unreadable.isEmpty()) continue;
        if (row.read(QByteArrayView(buffer.data, length), columnCount)) {
          AppendCopiedRow(row, reader, store);
        } else {
          unreadable =
              QStringLiteral("row %1 has %2 %3")
                  .arg(rows)
                  .arg(CountOf(row.fieldCount(), "field", "fields"), WhereExpected(columnCount));
        }
      }
    });
    if (length < 0) return;  // the end, or a failure that the next result reports
    if (length == 0 && !wait.awaitMore()) return;
  }
}

// What makes a COPY's answer other than the one asked for; empty when it is as asked.
QString CopyMismatch(const PGresult* copy, const std::vector<ServerColumn>& columns, bool described,
                     bool copied) {
  if (copied) return QStringLiteral("the rows came twice");
  if (!described) return QStringLiteral("the rows came before their description");
  return ColumnsMismatch(copy, ServerTypes(columns));
}

// Takes the rows of a COPY that is not read, so that the connection is ready again.
void DropCopyData(PGconn* server, ServerWait& wait) {
  for (;;) {
    CopyBuffer buffer;
    const int length = PQgetCopyData(server, &buffer.data, 1);
    if (length > 0) continue;
    if (length < 0 || !wait.awaitMore()) return;
  }
}

}  // namespace

bool CopyTextRow::read(QByteArrayView line, int columnCount) {
  if (line.endsWith('\n')) line.chop(1);
  texts_.clear();
  nulls_.clear();
  unescapedTexts_.resize(0);
  unescapedTexts_.reserve(line.size());
  if (columnCount == 0) return line.isEmpty();
  // One pass over the line, short fields being the rule: no call per field to find its end.
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* fieldStart = begin;
  bool escaped = false;
  for (const char* position = begin;; ++position) {
    if (position != end && *position != '\t') {
      escaped = escaped || *position == '\\';
      continue;
    }
    const QByteArrayView field(fieldStart, position - fieldStart);
    const bool null = escaped && field == "\\N";
    nulls_.push_back(null);
    texts_.push_back(null || !escaped ? field : unescaped(field));
    if (position == end) break;
    fieldStart = position + 1;
    escaped = false;
  }
  return static_cast<int>(texts_.size()) == columnCount;
}

QByteArrayView CopyTextRow::unescaped(QByteArrayView field) {
  const qsizetype begin = unescapedTexts_.size();
  for (qsizetype index = 0; index < field.size(); ++index) {
    char character = field[index];
    if (character == '\\' && index + 1 < field.size()) character = Unescaped(field[++index]);
    unescapedTexts_.append(character);
  }
  return QByteArrayView(unescapedTexts_).sliced(begin);
}

void CopyRowsInto(PGconn* server, const QString& select, std::vector<ServerColumn>& columns,
                  ResultHandle* shape, RowSink& sink) {
  CopyRequest request;
  request.describeSelect = select;
  request.copySelect = select;
  CopyRowsInto(server, request, columns, shape, sink);
}

int CopyRowsInto(PGconn* server, const CopyRequest& copy, std::vector<ServerColumn>& columns,
                 ResultHandle* shape, RowSink& sink) {
  // The statements run in one transaction, so the table cannot change between them, and the
  // settings hold for that transaction only.
  QByteArray request = copy.before + LocalSettings() + "; ";
  if (!copy.describeSelect.isEmpty()) request += (copy.describeSelect + " LIMIT 0; ").toUtf8();
  request += (QStringLiteral("COPY (") + copy.copySelect + QStringLiteral(") TO STDOUT")).toUtf8();
  if (!PQsendQuery(server, request.constData())) ThrowDatabaseError(ConnectionMessage(server));
  ResultHandle failure;
  QString unexpected;  // what of the answer is not as asked: the first thing found
  bool described = !shape || copy.describeSelect.isEmpty();
  bool copied = false;
  int rows = 0;
  ServerWait wait(server);
  // Every result is taken, also after a failure, so that the connection is ready again.
  while (PGresult* next = wait.nextResult()) {
    ResultHandle result(next);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COPY_OUT) {
      if (unexpected.isEmpty()) unexpected = CopyMismatch(result.get(), columns, described, copied);
      if (!unexpected.isEmpty()) {
        DropCopyData(server, wait);
        continue;
      }
      copied = true;
      sink.begin(RowStore(ServerStorage(columns)));
      ReadCopyData(server, wait, columns, sink, rows, unexpected);
    } else if (status == PGRES_TUPLES_OK && !described) {
      columns = ServerStoreColumns(result.get());
      *shape = std::move(result);
      described = true;
    } else if (!Succeeded(result.get()) && !failure) {
      failure = std::move(result);
    }
  }
  if (failure) ThrowServerError(server, failure.get());
  if (!copied && unexpected.isEmpty()) unexpected = QStringLiteral("no rows came");
  if (!unexpected.isEmpty()) ThrowUnexpectedAnswer(kRowsRequest, unexpected);
  return rows;
}

}  // namespace db::postgres
