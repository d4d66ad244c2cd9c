/*
 * Moves through a data set and changes its rows from a bar of buttons. A click runs
 * clickGuarded(), then BtnClick(), which calls the data set. The data set's notices come back
 * through DataLink to updateButtons(), which enables or disables each button for the new
 * situation. Which buttons are shown is a separate matter, kept in visibleButtons_, and a change
 * to it or to the bar's size lays the buttons out again.
 */
#include "DBNavigator.h"

#include "DBNavigatorButton.h"
#include "DBNavigatorEnabling.h"
#include "NavigatorAccessibility.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "forms/ExceptionGuard.h"
#include "forms/MessageBox.h"

namespace controls {

namespace {

// No bar narrower than this many pixels per button squeezes its buttons further.
constexpr int kMinimumButtonWidth = 20;

// The enum value serves as the index into buttons_, from nbFirst at 0 to nbRefresh at 9. This
// holds only while the enumerators keep their default values and AllNavigateButtons lists every
// one.
int buttonIndex(TNavigateBtn button) {
  return static_cast<int>(button);
}

}  // namespace

// Every notice of the data set can change which actions make sense.
class TDBNavigator::DataLink : public data::TDataLink {
 public:
  explicit DataLink(TDBNavigator& navigator) : navigator_(navigator) {}

 protected:
  void ActiveChanged() override { navigator_.updateButtons(); }
  void DataSetChanged() override { navigator_.updateButtons(); }
  void DataSetScrolled(int) override { navigator_.updateButtons(); }
  void EditingChanged() override { navigator_.updateButtons(); }

 private:
  // The navigator owns the link, so this reference stays good for as long as the link exists.
  TDBNavigator& navigator_;
};

TDBNavigator::TDBNavigator(core::TComponent* owner)
    : forms::TControl(owner), dataLink_(std::make_unique<DataLink>(*this)) {
  InstallNavigatorAccessibility();
  setDefaultTabStop(false);
  setFocusPolicy(Qt::NoFocus);
  for (TNavigateBtn kind : AllNavigateButtons) {
    auto* button = new NavigatorButton(kind, this);
    // Only the two single steps repeat while held; the other buttons act once, on release.
    button->SetRepeats(kind == TNavigateBtn::nbPrior || kind == TNavigateBtn::nbNext);
    // The result tells the button whether to go on: false ends the press, so a held Next stops at
    // the first failure.
    button->SetAction([this, kind] { return clickGuarded(kind); });
    buttons_[buttonIndex(kind)] = button;
  }
  // Both calls below go through all of buttons_ without a null check, so they must come after the
  // loop has filled it.
  SetVisibleButtons(TButtonSet(AllNavigateButtons.begin(), AllNavigateButtons.end()));
  updateButtons();
}

// Defined here because the unique_ptr needs the complete DataLink to delete it, and the header
// only declares that class.
TDBNavigator::~TDBNavigator() = default;

const core::PropertyTable& TDBNavigator::Properties() {
  using core::PropertyValue;
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&forms::TControl::Properties());
    properties
        .reference<TDBNavigator, data::TDataSource>(
            "DataSource", [](TDBNavigator& navigator,
                             data::TDataSource* source) { navigator.SetDataSource(source); })
        .value<TDBNavigator>(
            "VisibleButtons",
            [](TDBNavigator& navigator, const PropertyValue& value) {
              navigator.SetVisibleButtons(NavigateButtonsFromIdentifiers(value.toSet()));
            })
        .value<TDBNavigator>("ConfirmDelete",
                             [](TDBNavigator& navigator, const PropertyValue& value) {
                               navigator.SetConfirmDelete(value.toBool());
                             });
    return properties;
  }();
  return table;
}

data::TDataSource* TDBNavigator::DataSource() const {
  return dataLink_->DataSource();
}

void TDBNavigator::SetDataSource(data::TDataSource* dataSource) {
  dataLink_->SetDataSource(dataSource);
  // Asks to be told when the source goes away; Notification() then drops it, so that the link does
  // not keep a pointer to a destroyed source.
  if (dataSource) FreeNotification(dataSource);
  updateButtons();
}

void TDBNavigator::SetVisibleButtons(const TButtonSet& buttons) {
  visibleButtons_ = buttons;
  for (NavigatorButton* button : buttons_) {
    button->setVisible(visibleButtons_.count(button->Kind()) > 0);
  }
  // The layout counts visibleButtons_, so it has to follow the new set: hiding a button widens the
  // others.
  layoutButtons();
}

QAbstractButton* TDBNavigator::Button(TNavigateBtn button) const {
  return buttons_[buttonIndex(button)];
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
  data::TDataSet* dataSet = dataLink_->DataSet();
  // Without an open data set a click is ignored and is not an error, so clickGuarded() reports it
  // as a success.
  if (!dataSet || !dataLink_->Active()) return;
  switch (button) {
    case TNavigateBtn::nbFirst:
      dataSet->First();
      break;
    case TNavigateBtn::nbPrior:
      dataSet->Prior();
      break;
    case TNavigateBtn::nbNext:
      dataSet->Next();
      break;
    case TNavigateBtn::nbLast:
      dataSet->Last();
      break;
    case TNavigateBtn::nbInsert:
      dataSet->Insert();
      break;
    case TNavigateBtn::nbDelete:
      // With confirmDelete_ off the test ends here and no box appears. Any answer but Ok leaves
      // the record alone.
      if (!confirmDelete_ ||
          forms::ShowMessageBox(QStringLiteral("Delete record?"), QStringLiteral("Confirm"),
                                forms::MessageIcon::Question,
                                forms::MessageButtons::OkCancel) == forms::MessageResult::Ok) {
        dataSet->Delete();
      }
      break;
    case TNavigateBtn::nbEdit:
      dataSet->Edit();
      break;
    case TNavigateBtn::nbPost:
      dataSet->Post();
      break;
    case TNavigateBtn::nbCancel:
      dataSet->Cancel();
      break;
    case TNavigateBtn::nbRefresh:
      dataSet->Refresh();
      break;
  }
}

bool TDBNavigator::clickGuarded(TNavigateBtn button) {
  bool succeeded = false;
  forms::RunGuarded([&] {
    BtnClick(button);
    // Reached only when BtnClick() did not throw. A delete the user declined also counts as a
    // success.
    succeeded = true;
  });
  return succeeded;
}

void TDBNavigator::updateButtons() {
  // The situation is read once, so all buttons are judged by the same state of the data set.
  const NavigatorSituation situation =
      NavigatorSituation::Of(dataLink_->DataSet(), dataLink_->Active());
  for (NavigatorButton* button : buttons_) {
    button->setEnabled(NavigateButtonEnabled(button->Kind(), situation));
  }
}

void TDBNavigator::resizeEvent(QResizeEvent* event) {
  forms::TControl::resizeEvent(event);
  layoutButtons();
}

// The shown buttons share the width: button i of n spans from i * width / n to (i + 1) * width
// / n, so that the pixels left over by an uneven division are spread one at a time across the
// bar and the buttons always fill it exactly. The order-details bar, 304 pixels for eight
// buttons, gives each button 38.
void TDBNavigator::layoutButtons() {
  const int count = static_cast<int>(visibleButtons_.size());
  if (count == 0) return;
  // Ten buttons on a bar 150 pixels wide are laid out over 200, 20 each, and those furthest right
  // are cut off by the bar's edge.
  const int barWidth = std::max(width(), count * kMinimumButtonWidth);
  // Counts shown buttons only, so a hidden one leaves no gap.
  int place = 0;
  for (NavigatorButton* button : buttons_) {
    if (!visibleButtons_.count(button->Kind())) continue;
    // Multiplying before dividing is what spreads the remainder: three buttons on 100 pixels have
    // edges at 0, 33, 66 and 100, so the last is 34 wide.
    const int left = place * barWidth / count;
    const int right = (place + 1) * barWidth / count;
    button->setGeometry(left, 0, right - left, height());
    ++place;
  }
}

void TDBNavigator::Notification(core::TComponent* gone) {
  forms::TControl::Notification(gone);
  // Only the addresses are compared; nothing is called on the component that is going.
  if (gone == static_cast<core::TComponent*>(dataLink_->DataSource())) SetDataSource(nullptr);
}

}  // namespace controls
