#pragma once

#include <QString>

namespace db {

// The engine's message as the user sees it: trailing full stops, exclamation marks and blanks
// removed.
QString WithoutTrailingPunctuation(const QString& message);

// Throws core::EOleException with `message`, trailing punctuation removed.
[[noreturn]] void ThrowDatabaseError(const QString& message);

}  // namespace db
