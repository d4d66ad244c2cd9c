#pragma once

#include <QByteArray>

// Appends `text` to `rows` as one field of PostgreSQL's COPY text format: "\N" for a null
// QByteArray, else the text with the characters the format gives a meaning (backslash, tab,
// newline, carriage return) escaped. The field separators and row ends are the caller's.
void AppendCopyTextField(QByteArray& rows, const QByteArray& text);
