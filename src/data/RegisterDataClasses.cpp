/*
 * Fills the core class registry with this layer's connection, data set, data source and field
 * classes. The work sits in the initializer of a function-local static, so the first call does it
 * and later calls pass over it.
 */
#include "RegisterDataClasses.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "ADOTable.h"
#include "BCDField.h"
#include "DataSource.h"
#include "DateTimeField.h"
#include "FloatField.h"
#include "IntegerFields.h"
#include "WideStringField.h"
#include "core/ClassRegistry.h"

namespace data {

void RegisterDataClasses() {
  // C++ runs this initializer once even when threads arrive together; if it threw, the next call
  // would run the whole list again.
  static const bool registered = [] {
    core::RegisterClass<TADOConnection>(QStringLiteral("TADOConnection"));
    core::RegisterClass<TADOTable>(QStringLiteral("TADOTable"));
    core::RegisterClass<TADOQuery>(QStringLiteral("TADOQuery"));
    core::RegisterClass<TDataSource>(QStringLiteral("TDataSource"));
    core::RegisterClass<TIntegerField>(QStringLiteral("TIntegerField"));
    core::RegisterClass<TSmallintField>(QStringLiteral("TSmallintField"));
    core::RegisterClass<TWordField>(QStringLiteral("TWordField"));
    core::RegisterClass<TAutoIncField>(QStringLiteral("TAutoIncField"));
    core::RegisterClass<TBCDField>(QStringLiteral("TBCDField"));
    core::RegisterClass<TFloatField>(QStringLiteral("TFloatField"));
    core::RegisterClass<TDateTimeField>(QStringLiteral("TDateTimeField"));
    core::RegisterClass<TWideStringField>(QStringLiteral("TWideStringField"));
    core::RegisterClass<TMemoField>(QStringLiteral("TMemoField"));
    return true;
  }();
  // The variable exists only for its initializer, and this avoids an unused-variable warning.
  Q_UNUSED(registered);
}

}  // namespace data
