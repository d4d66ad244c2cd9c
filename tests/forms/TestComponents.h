#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

#include "forms/Control.h"
#include "forms/Form.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// Components that record what the reader and the windows do to them.

// Every component of these classes appends "<name> destroyed" or "<name> loaded" here.
QStringList& EventLog();

// A component that is not visible, with one setting of every kind.
class TTestPart : public core::TComponent {
 public:
  explicit TTestPart(core::TComponent* owner) : core::TComponent(owner) {}
  ~TTestPart() override;

  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }
  void SetParentComponent(core::TComponent* parent) override { ParentComponent = parent; }
  void Loaded() override;

  int Count = 0;
  double Ratio = 0;
  bool Enabled = false;
  QString Text;
  QStringList Options;
  QStringList Lines;
  bool HasItems = false;
  core::TComponent* Partner = nullptr;
  core::TComponent* ParentComponent = nullptr;
  core::TNotifyEvent OnPing;
  bool PartnerSetWhenLoaded = false;

 protected:
  void Notification(core::TComponent* gone) override {
    if (gone == Partner) Partner = nullptr;
  }
};

class TTestControl : public forms::TControl {
 public:
  explicit TTestControl(core::TComponent* owner) : forms::TControl(owner) {
    setDefaultTabStop(true);
  }
  ~TTestControl() override;
};

// A window whose definition text is given by the test.
class TTestForm : public forms::TForm {
 public:
  // CreateForm builds windows with the owner only: they take the next definition set here.
  static inline QString NextDefinitionName = QStringLiteral("Test.dfm");
  static inline QString NextDefinitionText;

  explicit TTestForm(core::TComponent* owner)
      : TTestForm(owner, NextDefinitionName, NextDefinitionText) {}
  TTestForm(core::TComponent* owner, const QString& definitionName, QString text)
      : forms::TForm(owner, definitionName), text_(std::move(text)) {}

  int Pings = 0;
  // What the close handler "CloseHandler" does.
  std::function<void(core::TCloseAction&)> CloseBehaviour = [](core::TCloseAction&) {};
  // What the creation handler "CreateHandler" does.
  std::function<void()> CreateBehaviour = [] {};

 protected:
  QString DefinitionText() const override { return text_; }
  forms::HandlerTable Handlers() override;

 private:
  QString text_;
};

void RegisterTestClasses();
