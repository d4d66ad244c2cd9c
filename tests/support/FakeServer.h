#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace test_support {

// A value of a crafted row; none for null.
using FakeValue = std::optional<QByteArray>;
using FakeRow = std::vector<FakeValue>;

// A column of a crafted row description.
struct FakeColumn {
  QByteArray name;
  unsigned type = 25;   // the server type's object id: text unless said
  unsigned table = 0;   // the table the column comes from; 0 for an expression
  int tableColumn = 0;  // its number in that table
  int modifier = -1;
  int format = 0;  // 0 text, 1 binary
};

// The answer to one statement, as the fake server crafts it.
struct FakeAnswer {
  enum class Kind {
    Command,  // CommandComplete alone
    Rows,     // RowDescription, DataRows, CommandComplete
    Copy,     // CopyOutResponse, CopyData, CopyDone, CommandComplete
    Error,    // ErrorResponse
    Close,    // the connection closes before anything is answered
  };
  Kind kind = Kind::Command;
  QByteArray tag;  // CommandComplete's
  std::vector<FakeColumn> columns;
  std::vector<FakeRow> rows;
  int copyColumns = 0;
  int copyFormat = 0;
  std::vector<QByteArray> copyLines;  // each CopyData message's bytes
  QByteArray errorState;
  QByteArray errorMessage;
  int notices = 0;  // NoticeResponses sent first, each saying `noticeText`
  QByteArray noticeText;
  // Sent only once a statement containing this has come, on any connection (within half a
  // minute), to order the answers of requests that run side by side.
  QByteArray after;

  static FakeAnswer Command(QByteArray tag);
  static FakeAnswer Rows(std::vector<FakeColumn> columns, std::vector<FakeRow> rows);
  static FakeAnswer Copy(int columns, std::vector<QByteArray> lines);
  static FakeAnswer Error(QByteArray state, QByteArray message);
  static FakeAnswer Close();
  FakeAnswer withNotices(int count, QByteArray text) &&;
  FakeAnswer sentAfter(QByteArray statement) &&;
};

// A statement the fake server was sent, with the values bound to its parameters.
struct FakeStatement {
  QByteArray text;
  std::vector<FakeValue> parameters;
};

// Just enough of a PostgreSQL server (protocol 3) for the program's server engine to talk to, on
// a Unix socket in a temporary folder: it takes any login without a password, answers the simple
// and the extended query protocol (pipelines included), and answers each statement as scripted.
// A statement is answered by the last rule whose trigger it contains; without one, a select
// answers no columns and no rows, and any other statement its own first word ("BEGIN").
// Connections are served each on a thread of their own, until the server is destroyed.
class FakeServer {
 public:
  FakeServer();
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // Answers every statement containing `trigger` with `answer`; `times` limits how often (-1: no
  // limit), after which the rules before it answer again.
  void answer(const QByteArray& trigger, FakeAnswer answer, int times = -1);

  // "Provider=PostgreSQL;Data Source=\"host=... port=...\"" for the program.
  QString connectionString() const;
  // The statements received so far, in order, on every connection.
  std::vector<FakeStatement> statements() const;

 private:
  struct Rule {
    QByteArray trigger;
    FakeAnswer answer;
    int timesLeft;
  };
  void acceptConnections();
  void serve(int client);
  FakeAnswer answerFor(const FakeStatement& statement);
  void awaitStatement(const QByteArray& part);

  QTemporaryDir folder_;
  int listener_ = -1;
  mutable std::mutex mutex_;  // guards what follows
  std::vector<Rule> rules_;
  std::vector<FakeStatement> statements_;
  std::condition_variable statementCame_;
  std::vector<int> clients_;
  std::vector<std::thread> connections_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
};

}  // namespace test_support
