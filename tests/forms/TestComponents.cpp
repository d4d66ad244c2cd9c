/*
 * Implements the recording components: they write their loading and destruction to one shared log,
 * take their settings through a property table, and answer a definition's events through named
 * handlers. RegisterTestClasses() has to run before a definition that names these classes is
 * loaded.
 */
#include "TestComponents.h"

#include "core/ClassRegistry.h"

QStringList& EventLog() {
  // Created at the first call, so it is ready whenever a component first writes to it.
  static QStringList log;
  return log;
}

TTestPart::~TTestPart() {
  EventLog().append(Name() + QStringLiteral(" destroyed"));
}

void TTestPart::Loaded() {
  core::TComponent::Loaded();
  // Notes whether the reference to the partner was already resolved at this point, for tests of
  // the loading order.
  PartnerSetWhenLoaded = Partner != nullptr;
  EventLog().append(Name() + QStringLiteral(" loaded"));
}

const core::PropertyTable& TTestPart::Properties() {
  using core::PropertyValue;
  // Built once, at the first call, on top of the table of core::TComponent.
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .value<TTestPart>("Count",
                          [](TTestPart& p, const PropertyValue& v) { p.Count = v.toInt(); })
        .value<TTestPart>("Ratio",
                          [](TTestPart& p, const PropertyValue& v) { p.Ratio = v.toDouble(); })
        .value<TTestPart>("Enabled",
                          [](TTestPart& p, const PropertyValue& v) { p.Enabled = v.toBool(); })
        .value<TTestPart>("Text",
                          [](TTestPart& p, const PropertyValue& v) { p.Text = v.toString(); })
        .value<TTestPart>("Options",
                          [](TTestPart& p, const PropertyValue& v) { p.Options = v.toSet(); })
        .value<TTestPart>("Lines.Strings",
                          [](TTestPart& p, const PropertyValue& v) { p.Lines = v.toStringList(); })
        .value<TTestPart>("Items",
                          [](TTestPart& p, const PropertyValue& v) {
                            // The items themselves are not kept, so only an empty collection is
                            // accepted.
                            v.expectEmptyCollection();
                            p.HasItems = true;
                          })
        .reference<TTestPart, TTestPart>("Partner",
                                         [](TTestPart& p, TTestPart* partner) {
                                           p.Partner = partner;
                                           // Asks to be told when the partner is destroyed;
                                           // Notification() then clears the pointer, which would
                                           // otherwise dangle.
                                           if (partner) p.FreeNotification(partner);
                                         })
        .event<TTestPart, core::TNotifyEvent>(
            "OnPing",
            [](TTestPart& p, core::TNotifyEvent handler) { p.OnPing = std::move(handler); });
    return properties;
  }();
  return table;
}

TTestControl::~TTestControl() {
  EventLog().append(Name() + QStringLiteral(" destroyed"));
}

forms::HandlerTable TTestForm::Handlers() {
  // The handlers capture this window, so the table must not be used after it is gone. They call
  // the behaviour functions when the event happens, so a test can replace those after loading.
  return forms::HandlerTable()
      .add("Ping", core::TNotifyEvent([this](core::TObject*) { ++Pings; }))
      .add("CreateHandler", core::TNotifyEvent([this](core::TObject*) { CreateBehaviour(); }))
      .add("CloseHandler", core::TCloseEvent([this](core::TObject*, core::TCloseAction& action) {
             CloseBehaviour(action);
           }));
}

void RegisterTestClasses() {
  core::RegisterClass<TTestPart>("TTestPart");
  core::RegisterClass<TTestControl>("TTestControl");
}
