// Ownership between components: an owner frees what it owns, last created first; a component
// freed on its own leaves its owner's list; a component asked to be told of another's end is told
// once, and never after its own end.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "core/Component.h"

namespace {

// Writes its name to a shared log when it ends, and notes every component it was told is gone.
class LoggingComponent : public core::TComponent {
 public:
  LoggingComponent(core::TComponent* owner, const QString& name, QStringList* endings)
      : core::TComponent(owner), endings_(endings) {
    SetName(name);
  }
  ~LoggingComponent() override {
    if (endings_) endings_->append(Name());
  }

  QStringList gone;  // names of the components this one was told are gone, in order

 protected:
  void Notification(core::TComponent* component) override { gone.append(component->Name()); }

 private:
  QStringList* endings_;
};

TEST(ComponentOwnership, AnOwnerFreesWhatItOwnsLastCreatedFirstAndTheirOwnComponentsWithThem) {
  QStringList endings;
  auto* owner = new LoggingComponent(nullptr, QStringLiteral("Form1"), &endings);
  auto* table = new LoggingComponent(owner, QStringLiteral("ADOTable1"), &endings);
  new LoggingComponent(table, QStringLiteral("ADOTable1OrderID"), &endings);
  new LoggingComponent(owner, QStringLiteral("DataSource1"), &endings);
  ASSERT_EQ(owner->ComponentCount(), 2);
  ASSERT_EQ(table->ComponentCount(), 1);

  delete owner;

  EXPECT_EQ(endings, (QStringList{"Form1", "DataSource1", "ADOTable1", "ADOTable1OrderID"}));
}

TEST(ComponentOwnership, AComponentFreedOnItsOwnLeavesItsOwnersListAndTheOwnerIsTold) {
  QStringList endings;
  LoggingComponent owner(nullptr, QStringLiteral("Form1"), nullptr);
  auto* first = new LoggingComponent(&owner, QStringLiteral("First"), &endings);
  auto* middle = new LoggingComponent(&owner, QStringLiteral("Middle"), &endings);
  auto* last = new LoggingComponent(&owner, QStringLiteral("Last"), &endings);

  delete middle;

  ASSERT_EQ(owner.ComponentCount(), 2);
  EXPECT_EQ(owner.Components(0), first);
  EXPECT_EQ(owner.Components(1), last);
  EXPECT_EQ(owner.FindComponent(QStringLiteral("Middle")), nullptr);
  EXPECT_EQ(owner.gone, QStringList{"Middle"});
  EXPECT_EQ(endings, QStringList{"Middle"});
  EXPECT_EQ(first->Owner(), &owner);
}

TEST(ComponentOwnership, AComponentWithoutAnOwnerIsFreedByWhoeverMadeIt) {
  QStringList endings;
  {
    const auto alone =
        std::make_unique<LoggingComponent>(nullptr, QStringLiteral("Alone"), &endings);
    EXPECT_EQ(alone->Owner(), nullptr);
    EXPECT_EQ(alone->ComponentCount(), 0);
  }
  EXPECT_EQ(endings, QStringList{"Alone"});
}

TEST(ComponentOwnership, FindComponentIgnoresLetterCaseAndAnswersNullForAnUnknownName) {
  core::TComponent owner(nullptr);
  auto* grid = new LoggingComponent(&owner, QStringLiteral("DBGrid1"), nullptr);
  EXPECT_EQ(owner.FindComponent(QStringLiteral("DBGrid1")), grid);
  EXPECT_EQ(owner.FindComponent(QStringLiteral("dbgrid1")), grid);
  EXPECT_EQ(owner.FindComponent(QStringLiteral("DBGRID1")), grid);
  EXPECT_EQ(owner.FindComponent(QStringLiteral("DBGrid2")), nullptr);
  EXPECT_EQ(owner.FindComponent(QString()), nullptr);
}

TEST(FreeNotification, EachSideIsToldOnceOfTheOthersEndAndNeverAfterItsOwn) {
  LoggingComponent form1(nullptr, QStringLiteral("Form1"), nullptr);
  LoggingComponent form2(nullptr, QStringLiteral("Form2"), nullptr);
  auto* connection = new LoggingComponent(&form1, QStringLiteral("ADOConnection1"), nullptr);
  auto* query = new LoggingComponent(&form2, QStringLiteral("ADOQuery1"), nullptr);
  query->FreeNotification(connection);
  query->FreeNotification(connection);  // asked twice, told once

  delete connection;
  EXPECT_EQ(query->gone, QStringList{"ADOConnection1"});

  // The other way round: the listener ends first, and the end of what it listened to must not
  // reach it (a freed component) afterwards.
  auto* secondConnection = new LoggingComponent(&form1, QStringLiteral("ADOConnection2"), nullptr);
  auto* secondQuery = new LoggingComponent(&form2, QStringLiteral("ADOQuery2"), nullptr);
  secondQuery->FreeNotification(secondConnection);
  delete secondQuery;
  EXPECT_EQ(secondConnection->gone, QStringList{"ADOQuery2"});
  delete secondConnection;
  EXPECT_EQ(form2.gone, (QStringList{"ADOQuery2"}));
}

TEST(FreeNotification, AComponentIsNeverToldOfItselfOrOfNothing) {
  LoggingComponent owner(nullptr, QStringLiteral("Form1"), nullptr);
  auto* component = new LoggingComponent(&owner, QStringLiteral("Label1"), nullptr);
  component->FreeNotification(component);
  component->FreeNotification(nullptr);
  delete component;
  EXPECT_EQ(owner.gone, QStringList{"Label1"});
}

}  // namespace
