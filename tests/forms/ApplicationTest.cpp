/*
 * Drives a program-wide application object through start-up, the event loop and the exit sequence,
 * with windows built from short definition texts. A test sets the text in a static of the window
 * class, has CreateForm build the window, and then reads the result from the reference, the exit
 * code, the recorded message boxes or the shared event log. Where a test enters the event loop
 * through Run, whatever ends the loop is queued beforehand, since Run blocks until then.
 */
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>

#include "ApplicationFixture.h"
#include "MessageBoxAnswerer.h"
#include "core/Exception.h"
#include "forms/ApplicationTitle.h"

namespace {

using Application = ApplicationFixture;

// Plain pointers at namespace scope, so that lambdas without captures can use them. They own
// nothing, so a test sets them through createForm before it follows them.
TTestForm* FirstWindow = nullptr;
TTestForm* SecondWindow = nullptr;

// Checks from its creation handler that the program-wide reference already names it.
struct SelfCheckingForm : TTestForm {
  static inline SelfCheckingForm* Reference = nullptr;
  bool ReferenceSetInHandler = false;

  explicit SelfCheckingForm(core::TComponent* owner) : TTestForm(owner) {
    // CreateForm both builds the window and runs its creation handler, leaving the test no moment
    // in between, so the constructor puts the behaviour in place.
    CreateBehaviour = [this] { ReferenceSetInHandler = Reference == this && Name() == "Form1"; };
  }
};

TEST_F(Application, TheReferenceNamesTheWindowWhileItsCreationHandlerRuns) {
  TTestForm::NextDefinitionText = "object Form1: TTestForm\n  OnCreate = CreateHandler\nend\n";
  application_->CreateForm(SelfCheckingForm::Reference);
  ASSERT_NE(SelfCheckingForm::Reference, nullptr);
  EXPECT_TRUE(SelfCheckingForm::Reference->ReferenceSetInHandler);
  EXPECT_EQ(application_->MainForm(), SelfCheckingForm::Reference);
  EXPECT_FALSE(SelfCheckingForm::Reference->isVisible()) << "windows stay hidden until Run";
}

TEST_F(Application, AFailingCreationHandlerIsReportedAndBuildingGoesOn) {
  MessageBoxAnswerer answerer;
  struct Failing : TTestForm {
    explicit Failing(core::TComponent* owner) : TTestForm(owner) {
      CreateBehaviour = [] {
        throw core::EOleException("Could not find file '/tmp/Northwind.mdb'");
      };
    }
  };
  TTestForm::NextDefinitionText = "object Form1: TTestForm\n  OnCreate = CreateHandler\nend\n";
  Failing* window = nullptr;
  application_->CreateForm(window);
  // A failing handler leaves the window in place as the main window with exit code 0, unlike a
  // failure while building, which clears the reference and gives 1.
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(application_->MainForm(), window);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(application_->ExitCode(), 0);
  ASSERT_EQ(answerer.Boxes.size(), 1u);
  EXPECT_EQ(answerer.Boxes[0].caption, forms::ApplicationTitle());
  EXPECT_EQ(answerer.Boxes[0].text, "Could not find file '/tmp/Northwind.mdb'")
      << "a closing quote sorts below the full stop, so no period follows it";
  EXPECT_EQ(answerer.Boxes[0].icon, QMessageBox::Critical);
}

TEST_F(Application, AnAbortFromTheCreationHandlerIsSilent) {
  MessageBoxAnswerer answerer;
  struct Aborting : TTestForm {
    explicit Aborting(core::TComponent* owner) : TTestForm(owner) {
      CreateBehaviour = [] { throw core::EAbort("quiet"); };
    }
  };
  TTestForm::NextDefinitionText = "object Form1: TTestForm\n  OnCreate = CreateHandler\nend\n";
  Aborting* window = nullptr;
  application_->CreateForm(window);
  EXPECT_NE(window, nullptr);
  EXPECT_TRUE(answerer.Boxes.empty());
}

TEST_F(Application, AFailureWhileBuildingIsFatal) {
  MessageBoxAnswerer answerer;
  createForm("object Form1: TTestForm\n  object Part1: TTestPart\n  end\nend\n", FirstWindow);
  ASSERT_NE(FirstWindow, nullptr);
  TTestForm::NextDefinitionName = "Unit2.dfm";
  createForm("object Form2: TTestForm\n  object Foo1: TFoo\n  end\nend\n", SecondWindow);
  // The name is a static that the fixture does not reset, so it is put back for the tests that
  // follow.
  TTestForm::NextDefinitionName = "Test.dfm";

  EXPECT_EQ(SecondWindow, nullptr) << "the reference is cleared";
  ASSERT_EQ(answerer.Boxes.size(), 1u);
  EXPECT_EQ(answerer.Boxes[0].caption, "Application Error");
  EXPECT_EQ(answerer.Boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(answerer.Boxes[0].text,
            "Exception EReadError in module " +
                QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
                " while creating Form2, at Foo1: TFoo (Unit2.dfm, line 2).\n\n"
                "Unit2.dfm, line 2: Unknown class TFoo.");
  // "Part1 loaded" dates from building the first window, as the log has not been cleared since
  // SetUp.
  EXPECT_EQ(EventLog(), QStringList({"Part1 loaded", "Part1 destroyed"}))
      << "the windows already built are destroyed";
  EXPECT_EQ(application_->ExitCode(), 1);

  TTestForm* third = nullptr;
  createForm("object Form3: TTestForm\nend\n", third);
  EXPECT_EQ(third, nullptr) << "nothing is built after a fatal failure";
  application_->Run();  // returns at once
}

TEST_F(Application, ClosingTheMainWindowEndsTheLoopAndTheExitSequenceDestroysTheWindows) {
  createForm(
      "object Form1: TTestForm\n  OnClose = CloseHandler\n"
      "  object Connection: TTestPart\n  end\n  object Table: TTestPart\n  end\nend\n",
      FirstWindow);
  createForm("object Form2: TTestForm\n  object Query: TTestPart\n  end\nend\n", SecondWindow);
  bool closeHandlerRan = false;
  FirstWindow->CloseBehaviour = [&](core::TCloseAction& action) {
    closeHandlerRan = true;
    EXPECT_EQ(action, core::TCloseAction::caHide);
  };
  EventLog().clear();
  // windowHandle() is null until the widget has a native window, and windows stay hidden until
  // Run, so the close waits for the loop to turn.
  QTimer::singleShot(0, [] { FirstWindow->windowHandle()->close(); });
  application_->Run();

  EXPECT_TRUE(closeHandlerRan);
  EXPECT_EQ(EventLog(), QStringList({"Query destroyed", "Table destroyed", "Connection destroyed"}))
      << "the second window goes first, each window's components last created first";
  EXPECT_EQ(application_->ExitCode(), 0);
}

TEST_F(Application, ACloseHandlerThatFailsKeepsTheProgramRunning) {
  MessageBoxAnswerer answerer;
  createForm("object Form1: TTestForm\n  OnClose = CloseHandler\nend\n", FirstWindow);
  int attempts = 0;
  FirstWindow->CloseBehaviour = [&](core::TCloseAction&) {
    if (++attempts == 1) throw core::EOleException("Disconnect failed");
  };
  bool stillOpenAfterFailure = false;
  QTimer::singleShot(0, [&] {
    FirstWindow->windowHandle()->close();
    // Read between the two closes, because Run destroys the windows before it returns. The second
    // close is needed to end the loop.
    stillOpenAfterFailure = FirstWindow->isVisible();
    FirstWindow->windowHandle()->close();
  });
  application_->Run();

  EXPECT_TRUE(stillOpenAfterFailure);
  EXPECT_EQ(attempts, 2);
  ASSERT_EQ(answerer.Boxes.size(), 1u);
  // The final d, code 100, sorts above the full stop, code 46, so a period is added; the quote
  // that ends the path message is code 39 and gets none.
  EXPECT_EQ(answerer.Boxes[0].text, "Disconnect failed.");
}

TEST_F(Application, AModalWindowEndsAsCancelledWhenTheApplicationIsToldToEnd) {
  createForm("object Form1: TTestForm\nend\n", FirstWindow);
  createForm("object Form2: TTestForm\nend\n", SecondWindow);
  int result = -1;
  QTimer::singleShot(0, [&] {
    // Queued before ShowModal, which blocks in a loop of its own: the outer timer fires in Run's
    // loop, this one inside the modal loop, and only then does ShowModal return.
    QTimer::singleShot(0, [] { forms::Application->Terminate(); });
    result = SecondWindow->ShowModal();
  });
  application_->Run();
  EXPECT_EQ(result, forms::mrCancel);
}

}  // namespace
