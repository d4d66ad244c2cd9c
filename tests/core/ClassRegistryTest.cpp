// The classes a window definition may name: registered by name, found by name in any letter case,
// built with the owner given; an unknown name finds nothing.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "core/ClassRegistry.h"
#include "core/Component.h"

namespace {

// Two separate types with the same behaviour, so that a dynamic_cast on a built component tells
// which registration made it.
class TRegistryProbe : public core::TComponent {
 public:
  using core::TComponent::TComponent;
};

class TOtherProbe : public core::TComponent {
 public:
  using core::TComponent::TComponent;
};

// Each case registers a name of its own, so a lookup cannot succeed through what another case
// registered.
struct LookupCase {
  const char* caseName;
  const char* registeredAs;
  const char* lookedUpAs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LookupCase; without it a failing case would be printed as raw bytes.
void PrintTo(const LookupCase& lookup, std::ostream* out) {
  *out << lookup.registeredAs << " looked up as " << lookup.lookedUpAs;
}

class ClassLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ClassLookup, FindsTheRegisteredClassAndBuildsItWithTheGivenOwner) {
  const LookupCase& lookup = GetParam();
  core::RegisterClass<TRegistryProbe>(QString::fromLatin1(lookup.registeredAs));

  const core::ComponentFactory* factory = core::FindClass(QString::fromLatin1(lookup.lookedUpAs));

  // An assertion, not an expectation, because the factory is dereferenced below.
  ASSERT_NE(factory, nullptr);
  // The owner is on the stack and frees what was built when the test ends, so the test must not
  // delete the component itself.
  core::TComponent owner(nullptr);
  core::TComponent* built = (*factory)(&owner);
  EXPECT_NE(dynamic_cast<TRegistryProbe*>(built), nullptr);
  EXPECT_EQ(built->Owner(), &owner);
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), built);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ClassLookup,
    testing::Values(LookupCase{"SameSpelling", "TLookupProbeA", "TLookupProbeA"},
                    LookupCase{"LowerCase", "TLookupProbeB", "tlookupprobeb"},
                    LookupCase{"UpperCase", "TLookupProbeC", "TLOOKUPPROBEC"},
                    LookupCase{"RegisteredInLowerCase", "tlookupprobed", "TLookupProbeD"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.caseName; });

// One name is registered first, so that the misses come from comparing whole names and not from
// having nothing to compare with.
TEST(ClassRegistry, AnUnknownNameFindsNothing) {
  core::RegisterClass<TRegistryProbe>(QStringLiteral("TKnownProbe"));
  EXPECT_EQ(core::FindClass(QStringLiteral("TUnknownProbe")), nullptr);
  EXPECT_EQ(core::FindClass(QStringLiteral("TKnownProbe2")), nullptr) << "no prefix match";
  EXPECT_EQ(core::FindClass(QStringLiteral("KnownProbe")), nullptr) << "no suffix match";
  EXPECT_EQ(core::FindClass(QString()), nullptr);
}

TEST(ClassRegistry, RegisteringANameAgainReplacesTheEarlierClass) {
  core::RegisterClass<TRegistryProbe>(QStringLiteral("TReplacedProbe"));
  // Spelled in lower case on purpose: the registration must replace the entry made under the other
  // spelling, so that the lookup below builds a TOtherProbe.
  core::RegisterClass<TOtherProbe>(QStringLiteral("treplacedprobe"));

  const core::ComponentFactory* factory = core::FindClass(QStringLiteral("TReplacedProbe"));

  ASSERT_NE(factory, nullptr);
  core::TComponent owner(nullptr);
  EXPECT_NE(dynamic_cast<TOtherProbe*>((*factory)(&owner)), nullptr);
}

// The factory runs anew on each call and may do more than construct. The counter rises before the
// name is set, so the two calls give Counted1 and Counted2, and finding Counted2 under the owner
// shows that the second component was both named and owned.
TEST(ClassRegistry, AClassRegisteredWithItsOwnFactoryIsBuiltByIt) {
  int built = 0;
  core::RegisterClass(QStringLiteral("TCountedProbe"), [&built](core::TComponent* owner) {
    ++built;
    auto* component = new TRegistryProbe(owner);
    component->SetName(QStringLiteral("Counted%1").arg(built));
    return component;
  });
  const core::ComponentFactory* factory = core::FindClass(QStringLiteral("TCountedProbe"));
  ASSERT_NE(factory, nullptr);
  core::TComponent owner(nullptr);
  (*factory)(&owner);
  (*factory)(&owner);
  EXPECT_EQ(built, 2);
  EXPECT_NE(owner.FindComponent(QStringLiteral("Counted2")), nullptr);
}

}  // namespace
