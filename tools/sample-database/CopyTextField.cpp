#include "CopyTextField.h"

void AppendCopyTextField(QByteArray& rows, const QByteArray& text) {
  if (text.isNull()) {
    rows.append("\\N");
    return;
  }
  for (const char c : text) {
    // The characters that the text format gives a meaning; the synthetic texts hold none, but a
    // writer of this format must not rely on that.
    switch (c) {
      case '\\':
        rows.append("\\\\");
        break;
      case '\t':
        rows.append("\\t");
        break;
      case '\n':
        rows.append("\\n");
        break;
      case '\r':
        rows.append("\\r");
        break;
      default:
        rows.append(c);
    }
  }
}
