#pragma once

#include <array>
#include <memory>

#include "DBNavigatorButtons.h"
#include "forms/Control.h"

class QAbstractButton;

namespace data {
class TDataSource;
}

namespace controls {

class NavigatorButton;

// A bar of buttons that move through a data set and change its rows: First, Prior, Next, Last,
// Insert, Delete, Edit, Post, Cancel and Refresh, left to right, each shown or hidden by
// VisibleButtons. The shown buttons share the bar's width; each is enabled only where its action
// makes sense, worked out anew after every move, change of data and change of state. Delete asks
// for confirmation first (ConfirmDelete). The bar never takes the keyboard focus.
//
// Settings: DataSource, VisibleButtons (a set of nbFirst ... nbRefresh), ConfirmDelete, and those
// of every control.
class TDBNavigator : public forms::TControl {
 public:
  explicit TDBNavigator(core::TComponent* owner);
  ~TDBNavigator() override;

  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }

  data::TDataSource* DataSource() const;
  void SetDataSource(data::TDataSource* dataSource);
  const TButtonSet& VisibleButtons() const { return visibleButtons_; }
  void SetVisibleButtons(const TButtonSet& buttons);
  bool ConfirmDelete() const { return confirmDelete_; }
  void SetConfirmDelete(bool confirmDelete) { confirmDelete_ = confirmDelete; }

  // Performs a button's action on the data set, as a click on the button does, the delete
  // confirmation included. Failures pass on to the caller.
  void BtnClick(TNavigateBtn button);
  QAbstractButton* Button(TNavigateBtn button) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void Notification(core::TComponent* gone) override;

 private:
  class DataLink;

  void updateButtons();
  void layoutButtons();
  // BtnClick with any failure shown by the default exception handler; false when it failed.
  bool clickGuarded(TNavigateBtn button);

  std::unique_ptr<DataLink> dataLink_;
  std::array<NavigatorButton*, AllNavigateButtons.size()> buttons_{};  // children, in bar order
  TButtonSet visibleButtons_;
  bool confirmDelete_ = true;
};

}  // namespace controls
