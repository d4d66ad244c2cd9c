#pragma once

#include <QByteArray>
#include <QString>

namespace db::postgres {

// Whether the user has chosen how a connection uses TLS: an sslmode in the data source, in the
// service file for the service it names (or PGSERVICE names), or in PGSSLMODE. When not, the
// program asks for TLS with the server's certificate checked against its name (verify-full), so
// that a server that is not the one named never gets the password. libpq ignores it on a Unix
// socket, which stays as it is.
bool TlsModeChosen(const QString& dataSource);

// The sslmode the program asks for when the user has chosen none.
inline const QByteArray kDefaultTlsMode = "verify-full";

}  // namespace db::postgres
