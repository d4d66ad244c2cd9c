#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace core {

// Every failure the program reports is an Exception carrying the user's message. ClassName() names
// the kind of failure for the fatal start-up report.
class Exception : public std::exception {
 public:
  explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

  const QString& Message() const { return message_; }
  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;  // what() must hand out a pointer that lives as long as the exception
};

// Declares an exception class derived from `Base` whose ClassName() is its own name.
#define CORE_DECLARE_EXCEPTION(Name, Base)                           \
  class Name : public Base {                                         \
    using BaseClass = Base; /* a qualified Base cannot name its constructor */ \
                                                                      \
   public:                                                            \
    using BaseClass::BaseClass;                                       \
    QString ClassName() const override { return QStringLiteral(#Name); } \
  };

// The silent exception: it ends what is running without any message being shown.
CORE_DECLARE_EXCEPTION(EAbort, Exception)
// A value of the wrong form, such as text that is not a number.
CORE_DECLARE_EXCEPTION(EConvertError, Exception)
// A failure reported by the database engine, with the engine's own text.
CORE_DECLARE_EXCEPTION(EOleException, Exception)
// The database layer could not be made ready.
CORE_DECLARE_EXCEPTION(EOleSysError, Exception)

}  // namespace core
