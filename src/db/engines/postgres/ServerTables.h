#pragma once

#include <libpq-fe.h>

#include <QString>
#include <map>

namespace db::postgres {

class ServerSession;
struct ServerValue;

// A table as the catalog describes it.
struct ServerTable {
  Oid oid = InvalidOid;
  bool plainTable = false;  // rows can be written to it (not a view)
  QString name;             // the table's own name, as columns report their origin
  QString quotedName;       // schema and name, quoted
  struct Column {
    QString name;
    Oid serverType = InvalidOid;  // as a result reports it: a domain's base type
    int keyPlace = 0;             // place in the primary key, from 1; 0 when not in it
    bool identity = false;        // numbered by the server (GENERATED ... AS IDENTITY)
    bool serial = false;          // its default takes the next number of a sequence
    bool comparable = true;       // its type has an equality operator of its own
    bool key() const { return keyPlace > 0; }
  };
  std::map<int, Column> columns;  // by column number
  int keyColumnCount = 0;
};

// Asks the catalog for the table that `table` names: an oid, or a name found as a select would
// find it (so that a missing one fails with the same message). A table of no columns is described
// without its oid. Throws core::EOleException with the server's text.
ServerTable LoadServerTable(ServerSession& session, const ServerValue& table);

// The tables a session has described, by oid, so that a result from a table already described
// costs no request to the catalog. A description is replaced when a result shows the table has
// changed since (see DescribeServerResult), and every one is dropped when a read fails or the
// session connects anew.
class ServerTableCache {
 public:
  const ServerTable* find(Oid table) const;
  // Keeps `table` in place of an earlier description of it; the reference stays valid until that
  // table is put again or the cache cleared.
  const ServerTable& put(ServerTable table);
  void clear() { tables_.clear(); }

 private:
  std::map<Oid, ServerTable> tables_;
};

}  // namespace db::postgres
