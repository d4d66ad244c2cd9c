#pragma once

#include <QString>

namespace db::postgres {

// Checks a "Data Source" as libpq reads it before anything connects: refuses a password in it
// (the connection string is compiled into the program, so it would ship in the clear), the
// client key's password (sslpassword) as well, and reports a malformed one by the character where
// it goes wrong or the setting's name, never by its text, which may hold a secret. Throws
// core::EOleException.
void CheckDataSource(const QString& dataSource);

// The message for a password given in the connection string.
QString PasswordRefusedMessage();

}  // namespace db::postgres
