#pragma once

#include <QString>
#include <vector>

#include "ServerSession.h"
#include "ServerStatement.h"

namespace db::postgres {

// A change's transaction as the server named it. A transaction id alone does not name one for
// good: ids that wrote nothing before a crash are not in the server's log, so the server that
// restarts (or the standby that takes over) gives them out again. `serverRun` tells one run of
// the server from the next, so that an id is trusted only on the run that gave it out.
struct TransactionName {
  qint64 id = 0;         // txid_current()
  QByteArray serverRun;  // the server's start and the reset of its counters, as the server said
};

// What became of a change whose answer was lost, from the server's own record of its
// transaction.
enum class ChangeOutcome {
  Stored,     // committed, on the run of the server that gave the id out
  NotStored,  // rolled back, or never started
  Unknown,    // the server cannot be asked yet, or the transaction stays open
  // The id is committed, but the server has run anew since it gave the id out: the id may now be
  // another transaction's, so only the change's own row can tell whether it was stored.
  IdCommittedOnALaterRun,
};
// A change sent in a transaction of its own.
struct SentChange {
  ChangeOutcome outcome = ChangeOutcome::Stored;
  ResultHandle answer;          // the change's own answer (its RETURNING rows), when it came
  TransactionName transaction;  // of the change's transaction
  bool silent = false;       // Unknown because the server did not answer, not because it was lost
  QString unexpectedAnswer;  // Unknown because of this answer to the question, when not empty
};

// Sends one change in a transaction of its own, so that its outcome can be found out when its
// answer is lost. First BEGIN and txid_current(): a connection lost before that answer came had
// not been sent the change, so this first step is sent once more on a new connection. Then the
// change and COMMIT in one round trip (libpq's pipeline mode). When the answer to those is lost,
// the outcome comes from txid_status() on a new connection. The server's refusal of the change
// throws its message, nothing stored.
//
// The transaction id is taken in a round trip of its own, before the change is sent: when the
// whole answer to a round trip is lost, an id taken in it is lost with it, and then nothing could
// tell whether the change was stored.
SentChange SendChange(ServerSession& session, const QString& text,
                      const std::vector<ServerValue>& values);

// Asks the server what became of `transaction`. One that a lost connection's server process still
// holds open is ended first, so that it cannot commit later; Unknown when the server cannot be
// asked, or the transaction stays open, or its answer says nothing the program can read (then
// `unexpectedAnswer`, when given, receives the message that says so). On a later run of the
// server nothing is ended: a transaction open under that id is someone else's.
ChangeOutcome SettleTransaction(ServerSession& session, const TransactionName& transaction,
                                QString* unexpectedAnswer = nullptr);

}  // namespace db::postgres
