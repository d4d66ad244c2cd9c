// Both engines bind a caller's QVariant by the kind this one switch gives it, so a type put in
// the wrong kind would be sent wrongly by both.
#include <QDate>
#include <QDateTime>

#include "GoogleTestSupport.h"
#include "db/values/VariantKind.h"

namespace {

// Hands db::KindOfVariant one QVariant per row and checks the kind it answers, one test per row.
// The rows fix which C++ and Qt types share a kind: bool and the integer types are Integer, both
// floating types Real, while QDate and QDateTime stay apart.
struct KindCase {
  std::string name;
  QVariant value;
  db::VariantKind kind;
  friend void PrintTo(const KindCase& kindCase, std::ostream* out) { *out << kindCase.name; }
};

class VariantKinds : public testing::TestWithParam<KindCase> {};

TEST_P(VariantKinds, GivesTheKindBothEnginesBind) {
  // The kind follows the type the QVariant holds, not what its content looks like: the string "12"
  // must stay Text and not become Integer.
  EXPECT_EQ(db::KindOfVariant(GetParam().value), GetParam().kind);
}

// The short and unsigned short rows use fromValue because the QVariant constructor would promote
// them to int, and the narrow types would go untested. QByteArray and QTime have no kind of their
// own here and must come out as Text; a new type needs a row of its own.
INSTANTIATE_TEST_SUITE_P(
    Values, VariantKinds,
    testing::Values(KindCase{"Invalid", QVariant(), db::VariantKind::Null},
                    KindCase{"Bool", QVariant(true), db::VariantKind::Integer},
                    KindCase{"Int", QVariant(-7), db::VariantKind::Integer},
                    KindCase{"UInt", QVariant(7U), db::VariantKind::Integer},
                    KindCase{"Short", QVariant::fromValue<short>(7), db::VariantKind::Integer},
                    KindCase{"UShort", QVariant::fromValue<unsigned short>(7),
                             db::VariantKind::Integer},
                    KindCase{"Long", QVariant::fromValue<long>(7), db::VariantKind::Integer},
                    KindCase{"LongLong", QVariant(Q_INT64_C(1) << 40), db::VariantKind::Integer},
                    KindCase{"ULongLong", QVariant(Q_UINT64_C(1) << 40), db::VariantKind::Integer},
                    KindCase{"Double", QVariant(2.5), db::VariantKind::Real},
                    KindCase{"Float", QVariant(2.5F), db::VariantKind::Real},
                    KindCase{"Date", QVariant(QDate(1996, 7, 4)), db::VariantKind::Date},
                    KindCase{"DateTime", QVariant(QDateTime(QDate(1996, 7, 4), QTime(18, 0))),
                             db::VariantKind::DateTime},
                    KindCase{"Text", QVariant(QStringLiteral("12")), db::VariantKind::Text},
                    KindCase{"EmptyText", QVariant(QStringLiteral("")), db::VariantKind::Text},
                    KindCase{"Bytes", QVariant(QByteArray("ab")), db::VariantKind::Text},
                    KindCase{"Time", QVariant(QTime(18, 0)), db::VariantKind::Text}),
    CaseName());

}  // namespace
