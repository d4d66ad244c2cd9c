#pragma once

#include <QString>
#include <vector>

#include "Events.h"
#include "PropertyTable.h"

namespace core {

// A named part of a window, owned by another component (a window owns everything its definition
// declares; the application owns the windows). The owner destroys what it owns.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }
  TComponent* Owner() const { return owner_; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // An owned component by name, letter case ignored; nullptr when there is none.
  TComponent* FindComponent(const QString& name) const;

  // The settings a window definition may give this class ("Name" for every component).
  static const PropertyTable& Properties();
  virtual const PropertyTable& properties() const { return Properties(); }

  // Called for a component written inside another one in a definition: a field inside its data
  // set, a control inside its window.
  virtual void SetParentComponent(TComponent* parent) {}
  // Controls are destroyed before the other components of their window.
  virtual bool IsControl() const { return false; }

  // While a definition is being read, settings are stored but not acted on.
  bool IsLoading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  // Every setting and reference of the window is in place.
  virtual void Loaded() { loading_ = false; }

  // Asks to be told when `other` is destroyed, so that a reference to it can be dropped.
  void FreeNotification(TComponent* other);

 protected:
  // `gone` is being destroyed; drop every pointer to it.
  virtual void Notification(TComponent* gone) {}
  // Destroys the owned components, last created first.
  void DestroyComponents();

 private:
  void insertComponent(TComponent* component) { components_.push_back(component); }
  void removeComponent(TComponent* component);
  void removeFreeNotification(TComponent* other);

  QString name_;
  TComponent* owner_;                      // nullptr for a component that nobody owns
  std::vector<TComponent*> components_;    // owned, in order of creation
  std::vector<TComponent*> freeNotifies_;  // told when this one is destroyed, and vice versa
  bool loading_ = false;
};

}  // namespace core
