/*
 * Creates the orders window, then the window it drills down into, and runs the application.
 */
#include "Unit1.h"
#include "Unit2.h"
#include "forms/Application.h"

using forms::Application;

int main(int argc, char** argv) {
  forms::ApplicationMain program(argc, argv);
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  Application->Run();
  return program.ExitCode();
}
