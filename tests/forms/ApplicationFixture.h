#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "TestComponents.h"
#include "forms/Application.h"

// A program-wide application object for the test, as the main program has one.
class ApplicationFixture : public testing::Test {
 protected:
  void SetUp() override {
    EventLog().clear();
    application_ = std::make_unique<forms::TApplication>();
    forms::Application = application_.get();
  }
  void TearDown() override {
    application_.reset();
    forms::Application = nullptr;
  }

  // Builds a window from `text` through the application, as the start-up calls do.
  TTestForm* createForm(const QString& text, TTestForm*& reference) {
    TTestForm::NextDefinitionText = text;
    application_->CreateForm(reference);
    return reference;
  }

  std::unique_ptr<forms::TApplication> application_;
};
