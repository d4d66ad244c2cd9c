#pragma once

struct pg_conn;
struct pg_result;

// Failures of the server connection as std::runtime_error carrying libpq's text.
[[noreturn]] void ThrowServerError(pg_conn* connection);

// Takes every result of the command just sent and throws the first failure's message.
void CheckResults(pg_conn* connection);
