/*
 * Plays the server end of the PostgreSQL wire protocol on a Unix socket, so that a test can script
 * what a client gets back. One thread accepts connections and gives each its own thread running
 * `serve`, which reads messages, has `answerFor` record the statement and pick an answer, and
 * encodes that answer through the Append functions. The rules, the recorded statements and the
 * client sockets are shared between threads under `mutex_`; `statementCame_` lets one connection
 * hold its answer until another has sent a given statement. A rule must be in place before its
 * statement arrives, since the lookup happens on arrival.
 */
#include "FakeServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace test_support {
namespace {

constexpr int kPort = 5432;  // names the socket file only
// The major version sits in the high 16 bits: 3 * 65536 + 0 = 196608. The request codes below
// stand in the same place of the startup packet, with 1234 as the high half (1234 * 65536 + 5679 =
// 80877103), so they cannot be mistaken for a version.
constexpr qint32 kProtocol3 = 196608;
constexpr qint32 kCancelRequest = 80877102;
constexpr qint32 kTlsRequest = 80877103;
constexpr qint32 kGssRequest = 80877104;

// One protocol message, written field by field.
class Message {
 public:
  explicit Message(char type) : type_(type) {}
  Message& int8(quint8 value) {
    body_.append(static_cast<char>(value));
    return *this;
  }
  Message& int16(qint16 value) {
    const qint16 big = qToBigEndian(value);
    body_.append(reinterpret_cast<const char*>(&big), 2);
    return *this;
  }
  Message& int32(qint32 value) {
    const qint32 big = qToBigEndian(value);
    body_.append(reinterpret_cast<const char*>(&big), 4);
    return *this;
  }
  // Strings go out with a closing zero byte, so a zero inside the text would end the field early
  // for the client.
  Message& string(const QByteArray& text) {
    body_.append(text).append('\0');
    return *this;
  }
  Message& bytes(const QByteArray& data) {
    body_.append(data);
    return *this;
  }
  void appendTo(QByteArray& out) const {
    out.append(type_);
    // The length counts its own four bytes but not the type byte: a message with an empty body
    // says 4, ReadyForQuery with its one state byte says 5.
    const qint32 length = qToBigEndian(static_cast<qint32>(body_.size() + 4));
    out.append(reinterpret_cast<const char*>(&length), 4).append(body_);
  }

 private:
  char type_;
  QByteArray body_;
};

// What one connection has been sent, read off its message body in order.
class Reader {
 public:
  // Keeps a reference, so the body must outlive the reader and stay unchanged while it is read.
  explicit Reader(const QByteArray& body) : body_(body) {}
  qint16 int16() {
    qint16 value = 0;
    // A field past the end reads as zero, though the position still moves on. The bytes are copied
    // out because a field may start at an unaligned address.
    if (position_ + 2 <= body_.size()) std::memcpy(&value, body_.constData() + position_, 2);
    position_ += 2;
    return qFromBigEndian(value);
  }
  qint32 int32() {
    qint32 value = 0;
    if (position_ + 4 <= body_.size()) std::memcpy(&value, body_.constData() + position_, 4);
    position_ += 4;
    return qFromBigEndian(value);
  }
  QByteArray string() {
    const qsizetype end = body_.indexOf('\0', position_);
    // Without a closing zero the result is empty and the position stays where it was.
    if (end < 0) return {};
    QByteArray text = body_.mid(position_, end - position_);
    position_ = end + 1;
    return text;
  }
  // Cuts the result short when fewer than `count` bytes are left. A null's length of -1 must not
  // be passed in, as `mid` would then take the whole rest of the body.
  QByteArray bytes(qint32 count) {
    QByteArray data = body_.mid(position_, count);
    position_ += count;
    return data;
  }

 private:
  const QByteArray& body_;
  qsizetype position_ = 0;
};

bool ReadExactly(int socket, char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t got = recv(socket, data, static_cast<size_t>(size), 0);
    // recv may deliver part of what was asked for, hence the loop. End of stream (0) and an error
    // (-1) both give up; the shutdown in the destructor ends a blocked read this way.
    if (got <= 0) return false;
    data += got;
    size -= got;
  }
  return true;
}

bool SendAll(int socket, const QByteArray& data) {
  const char* next = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by default
    // end the whole test process.
    const ssize_t sent = send(socket, next, static_cast<size_t>(left), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    next += sent;
    left -= sent;
  }
  return true;
}

// The statements of a simple query, split at the semicolons outside quotes.
std::vector<QByteArray> Statements(const QByteArray& query) {
  std::vector<QByteArray> statements;
  QByteArray current;
  char quote = 0;
  for (const char character : query) {
    if (quote) {
      // A doubled quote closes and at once reopens the quoted part, so 'it''s; ok' stays in one
      // piece.
      if (character == quote) quote = 0;
    } else if (character == '\'' || character == '"') {
      quote = character;
    } else if (character == ';') {
      // Blank pieces are dropped: "BEGIN;; SELECT ';'" gives two statements, BEGIN and SELECT ';'.
      if (!current.trimmed().isEmpty()) statements.push_back(current.trimmed());
      current.clear();
      continue;
    }
    current.append(character);
  }
  if (!current.trimmed().isEmpty()) statements.push_back(current.trimmed());
  return statements;
}

void AppendRowDescription(QByteArray& out, const std::vector<FakeColumn>& columns) {
  Message description('T');
  description.int16(static_cast<qint16>(columns.size()));
  for (const FakeColumn& column : columns) {
    // The protocol fixes the order of these fields. The -1 is the type's size, which marks a
    // variable length and is sent whatever the column's type.
    description.string(column.name)
        .int32(static_cast<qint32>(column.table))
        .int16(static_cast<qint16>(column.tableColumn))
        .int32(static_cast<qint32>(column.type))
        .int16(-1)
        .int32(column.modifier)
        .int16(static_cast<qint16>(column.format));
  }
  description.appendTo(out);
}

void AppendNotices(QByteArray& out, const FakeAnswer& answer) {
  for (int notice = 0; notice < answer.notices; ++notice) {
    // Each field is a code byte and a string, and a zero byte ends the list; the client needs that
    // zero to know that no field follows.
    Message('N')
        .int8('S')
        .string("NOTICE")
        .int8('V')
        .string("NOTICE")
        .int8('C')
        .string("00000")
        .int8('M')
        .string(answer.noticeText)
        .int8(0)
        .appendTo(out);
  }
}

void AppendError(QByteArray& out, const FakeAnswer& answer) {
  Message('E')
      .int8('S')
      .string("ERROR")
      .int8('V')
      .string("ERROR")
      .int8('C')
      .string(answer.errorState)
      .int8('M')
      .string(answer.errorMessage)
      .int8(0)
      .appendTo(out);
}

// What follows the row description, or stands in its place: rows, a copy or an error, and the
// statement's end.
void AppendExecution(QByteArray& out, const FakeAnswer& answer) {
  switch (answer.kind) {
    case FakeAnswer::Kind::Error:
      AppendError(out, answer);
      // A failed statement gets no CommandComplete, so this must not reach the end of the
      // function.
      return;
    case FakeAnswer::Kind::Copy: {
      Message copy('H');
      // The overall format and the column count come first, then one format per column, all the
      // same here.
      copy.int8(static_cast<quint8>(answer.copyFormat))
          .int16(static_cast<qint16>(answer.copyColumns));
      for (int column = 0; column < answer.copyColumns; ++column) {
        copy.int16(static_cast<qint16>(answer.copyFormat));
      }
      copy.appendTo(out);
      for (const QByteArray& line : answer.copyLines) Message('d').bytes(line).appendTo(out);
      Message('c').appendTo(out);
      break;
    }
    case FakeAnswer::Kind::Rows:
      for (const FakeRow& row : answer.rows) {
        Message data('D');
        data.int16(static_cast<qint16>(row.size()));
        for (const FakeValue& value : row) {
          // A null is length -1 with no bytes after it; an empty value is length 0, so the client
          // can tell them apart.
          data.int32(value ? static_cast<qint32>(value->size()) : -1);
          if (value) data.bytes(*value);
        }
        data.appendTo(out);
      }
      break;
    case FakeAnswer::Kind::Command:
    // `serve` drops the connection before it gets here with a Close answer; the case only
    // completes the switch.
    case FakeAnswer::Kind::Close:
      break;
  }
  Message('C').string(answer.tag).appendTo(out);
}

// The transaction a connection is in, as ReadyForQuery tells it.
class TransactionState {
 public:
  void follow(const QByteArray& statement, const FakeAnswer& answer) {
    const QByteArray word = statement.trimmed().split(' ').value(0).toUpper();
    if (answer.kind == FakeAnswer::Kind::Error) {
      // An error outside a transaction leaves the state idle. BEGIN, a failing INSERT, then
      // ROLLBACK goes 'T', 'E', 'I'.
      if (state_ == 'T') state_ = 'E';
    } else if (word == "BEGIN" || word == "START") {
      state_ = 'T';
    } else if (word == "COMMIT" || word == "ROLLBACK" || word == "END") {
      state_ = 'I';
    }
  }
  void appendReady(QByteArray& out) const { Message('Z').int8(state_).appendTo(out); }

 private:
  char state_ = 'I';
};

}  // namespace

FakeAnswer FakeAnswer::Command(QByteArray tag) {
  FakeAnswer answer;
  answer.tag = std::move(tag);
  return answer;
}

FakeAnswer FakeAnswer::Rows(std::vector<FakeColumn> columns, std::vector<FakeRow> rows) {
  FakeAnswer answer;
  answer.kind = Kind::Rows;
  // The rows must be counted before they are moved away below; two rows give the tag "SELECT 2".
  answer.tag = "SELECT " + QByteArray::number(static_cast<qsizetype>(rows.size()));
  answer.columns = std::move(columns);
  answer.rows = std::move(rows);
  return answer;
}

FakeAnswer FakeAnswer::Copy(int columns, std::vector<QByteArray> lines) {
  FakeAnswer answer;
  answer.kind = Kind::Copy;
  answer.tag = "COPY " + QByteArray::number(static_cast<qsizetype>(lines.size()));
  answer.copyColumns = columns;
  answer.copyLines = std::move(lines);
  return answer;
}

FakeAnswer FakeAnswer::Error(QByteArray state, QByteArray message) {
  FakeAnswer answer;
  answer.kind = Kind::Error;
  answer.errorState = std::move(state);
  answer.errorMessage = std::move(message);
  return answer;
}

FakeAnswer FakeAnswer::Close() {
  FakeAnswer answer;
  answer.kind = Kind::Close;
  return answer;
}

// Callable on a temporary only, so it chains onto the factory functions and moves the answer along
// instead of copying its rows.
FakeAnswer FakeAnswer::withNotices(int count, QByteArray text) && {
  notices = count;
  noticeText = std::move(text);
  return std::move(*this);
}

FakeAnswer FakeAnswer::sentAfter(QByteArray statement) && {
  after = std::move(statement);
  return std::move(*this);
}

FakeServer::FakeServer() {
  if (!folder_.isValid()) throw std::runtime_error("the fake server has no folder");
  // PostgreSQL clients look for a file of this name in the folder given as host, with the port as
  // its ending.
  const QByteArray path =
      QFile::encodeName(folder_.filePath(QStringLiteral(".s.PGSQL.%1").arg(kPort)));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as the array is refused too, since the last byte must stay zero to end the
  // string.
  if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
    throw std::runtime_error("the fake server's socket path is too long");
  }
  std::memcpy(address.sun_path, path.constData(), path.size());
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0) {
    throw std::runtime_error("the fake server cannot listen on its socket");
  }
  // Started last, so that the thread finds a listening socket and a constructor that throws leaves
  // no running thread behind.
  acceptor_ = std::thread([this] { acceptConnections(); });
}

FakeServer::~FakeServer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Wakes connections held in `awaitStatement`, which otherwise could keep the joins below waiting
  // for up to 30 seconds.
  statementCame_.notify_all();
  // Makes the blocked accept4 fail and so ends the acceptor. Once it is joined, no connection can
  // be added to the lists.
  shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  close(listener_);
  std::vector<std::thread> connections;
  {
    const std::lock_guard lock(mutex_);
    for (const int client : clients_) shutdown(client, SHUT_RDWR);
    // The threads are taken out under the lock but joined without it, because a connection still
    // in `answerFor` needs the mutex to finish.
    connections.swap(connections_);
  }
  for (std::thread& connection : connections) connection.join();
  for (const int client : clients_) close(client);
}

// `trigger` may stand anywhere in the statement's text. `times` counts the uses down to zero,
// after which the rule is passed over; a negative count never runs out.
void FakeServer::answer(const QByteArray& trigger, FakeAnswer answer, int times) {
  const std::lock_guard lock(mutex_);
  rules_.push_back(Rule{trigger, std::move(answer), times});
}

QString FakeServer::connectionString() const {
  return QStringLiteral("Provider=PostgreSQL;Data Source=\"host=%1 port=%2 dbname=fake user=fake\"")
      .arg(folder_.path())
      .arg(kPort);
}

std::vector<FakeStatement> FakeServer::statements() const {
  // Hands out a copy made under the lock, so a test can walk it while connections go on recording.
  const std::lock_guard lock(mutex_);
  return statements_;
}

void FakeServer::acceptConnections() {
  for (;;) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;  // shut down
    const std::lock_guard lock(mutex_);
    // A client accepted while the destructor is starting is turned away here.
    if (stopping_) {
      close(client);
      return;
    }
    clients_.push_back(client);
    connections_.emplace_back([this, client] {
      serve(client);
      shutdown(client,
               SHUT_RDWR);  // closed with the server, so that no other socket gets its number
    });
  }
}

void FakeServer::awaitStatement(const QByteArray& part) {
  std::unique_lock lock(mutex_);
  // Looks through what has come since the server started, so a statement that came earlier ends
  // the wait at once, as does the one being answered if it contains `part`. After 30 seconds the
  // answer goes out regardless.
  statementCame_.wait_for(lock, std::chrono::seconds(30), [&] {
    return stopping_ ||
           std::any_of(statements_.begin(), statements_.end(),
                       [&](const FakeStatement& came) { return came.text.contains(part); });
  });
}

FakeAnswer FakeServer::answerFor(const FakeStatement& statement) {
  const std::lock_guard lock(mutex_);
  statements_.push_back(statement);
  statementCame_.notify_all();
  // The newest rule wins: one added later with `times` 1 overrides an older match once, then the
  // older one applies again.
  for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule) {
    if (rule->timesLeft == 0 || !statement.text.contains(rule->trigger)) continue;
    if (rule->timesLeft > 0) --rule->timesLeft;
    return rule->answer;
  }
  // With no rule left, a SELECT gets no columns and no rows, and anything else succeeds with its
  // first word as the tag, such as "BEGIN".
  const QByteArray word = statement.text.trimmed().split(' ').value(0).toUpper();
  if (word == "SELECT") return FakeAnswer::Rows({}, {});
  return FakeAnswer::Command(word);
}

void FakeServer::serve(int client) {
  // The startup, after refusing TLS and GSS encryption; a cancel request is only closed.
  QByteArray startup;
  for (;;) {
    qint32 length = 0;
    if (!ReadExactly(client, reinterpret_cast<char*>(&length), 4)) return;
    length = qFromBigEndian(length);
    // Eight bytes is the least a startup packet can hold, its length and its code; the upper limit
    // bounds the buffer allocated from it.
    if (length < 8 || length > 10000) return;
    startup.resize(length - 4);
    if (!ReadExactly(client, startup.data(), startup.size())) return;
    const qint32 code = Reader(startup).int32();
    if (code == kTlsRequest || code == kGssRequest) {
      // "N" declines encryption, and the client may then send its real startup packet on the same
      // socket, hence the loop.
      if (!SendAll(client, "N")) return;
      continue;
    }
    if (code != kProtocol3) return;
    break;
  }
  QByteArray out;
  // Code 0 is AuthenticationOk: the client is let in without being asked for a password.
  Message('R').int32(0).appendTo(out);
  const std::pair<const char*, const char*> parameters[] = {
      {"server_version", "15.0"},  {"server_encoding", "UTF8"},
      {"client_encoding", "UTF8"}, {"DateStyle", "ISO, YMD"},
      {"integer_datetimes", "on"}, {"standard_conforming_strings", "on"},
      {"in_hot_standby", "off"},   {"TimeZone", "UTC"}};
  for (const auto& [name, value] : parameters)
    Message('S').string(name).string(value).appendTo(out);
  Message('K').int32(4242).int32(1234).appendTo(out);
  TransactionState transaction;
  transaction.appendReady(out);
  if (!SendAll(client, out)) return;

  QByteArray parsed;                 // the unnamed statement's text
  FakeStatement bound;               // the unnamed portal's
  std::optional<FakeAnswer> portal;  // its answer, chosen when it was bound
  bool skipping = false;             // after an error, until the next Sync
  for (;;) {
    char type = 0;
    qint32 length = 0;
    if (!ReadExactly(client, &type, 1) ||
        !ReadExactly(client, reinterpret_cast<char*>(&length), 4)) {
      return;
    }
    length = qFromBigEndian(length);
    // A shorter length would give the body a negative size.
    if (length < 4) return;
    QByteArray body(length - 4, Qt::Uninitialized);
    if (!ReadExactly(client, body.data(), body.size())) return;
    Reader reader(body);
    out.clear();
    if (type == 'X') return;
    if (type == 'Q') {
      for (const QByteArray& text : Statements(reader.string())) {
        const FakeAnswer answer = answerFor(FakeStatement{text, {}});
        if (answer.kind == FakeAnswer::Kind::Close) return;
        if (!answer.after.isEmpty()) {
          // Results of the statements before this one go out before the wait, so the client has
          // them while this answer is held back.
          if (!SendAll(client, out)) return;
          out.clear();
          awaitStatement(answer.after);
        }
        AppendNotices(out, answer);
        if (answer.kind == FakeAnswer::Kind::Rows) AppendRowDescription(out, answer.columns);
        AppendExecution(out, answer);
        transaction.follow(text, answer);
        // An error drops the rest of the query text: if the second of three statements fails, the
        // third is neither recorded nor answered. ReadyForQuery still follows, once for the whole
        // text.
        if (answer.kind == FakeAnswer::Kind::Error) break;
      }
      transaction.appendReady(out);
    } else if (type == 'S') {
      // Sync ends the skipping that an error began, and is the only extended-query message
      // answered with ReadyForQuery.
      skipping = false;
      transaction.appendReady(out);
    } else if (skipping) {
      continue;
    } else if (type == 'P') {
      // The statement's name is read past, not kept, so each Parse replaces the text that the next
      // Bind uses.
      reader.string();
      parsed = reader.string();
      Message('1').appendTo(out);
    } else if (type == 'B') {
      reader.string();
      reader.string();
      const qint16 formats = reader.int16();
      // The parameters' format codes are read only to reach the values behind them.
      for (int format = 0; format < formats; ++format) reader.int16();
      bound = FakeStatement{parsed, {}};
      const qint16 values = reader.int16();
      for (int value = 0; value < values; ++value) {
        const qint32 size = reader.int32();
        bound.parameters.push_back(size < 0 ? FakeValue() : FakeValue(reader.bytes(size)));
      }
      // Chosen at Bind because Describe needs the columns before Execute. Each Bind therefore
      // records the statement and uses up one of a rule's `times`, however often the portal is
      // executed.
      portal = answerFor(bound);
      if (portal->kind == FakeAnswer::Kind::Close) return;
      if (!portal->after.isEmpty()) awaitStatement(portal->after);
      Message('2').appendTo(out);
    } else if (type == 'D') {
      const bool ofPortal = reader.bytes(1) == "P";
      if (!ofPortal) Message('t').int16(0).appendTo(out);
      if (ofPortal && portal && portal->kind == FakeAnswer::Kind::Rows) {
        AppendRowDescription(out, portal->columns);
      } else {
        Message('n').appendTo(out);
      }
    } else if (type == 'E') {
      // The rows go out without a description, which the client gets from Describe.
      const FakeAnswer answer = portal.value_or(FakeAnswer::Command("SELECT 0"));
      AppendNotices(out, answer);
      AppendExecution(out, answer);
      transaction.follow(bound.text, answer);
      // After an error, messages are read and ignored until Sync, so a client that sent several
      // ahead does not get answers to the rest.
      skipping = answer.kind == FakeAnswer::Kind::Error;
    } else if (type == 'C') {
      Message('3').appendTo(out);
    }
    // Each message's replies are sent as soon as it is handled, so a Flush needs no work of its
    // own.
    if (!out.isEmpty() && !SendAll(client, out)) return;
  }
}

}  // namespace test_support
