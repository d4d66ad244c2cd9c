#include "controls/RegisterControlClasses.h"

namespace {

// The window definitions name the visible controls by class; the data classes are registered
// with the database layer's start (DatabaseStartUp.cpp).
const bool controlClassesRegistered = (controls::RegisterControlClasses(), true);

}  // namespace
