#include "controls/RegisterControlClasses.h"

namespace {

// The window definitions name the visible controls by class; the application object registers
// the data classes itself, since it cannot know the layer above it.
const bool controlClassesRegistered = (controls::RegisterControlClasses(), true);

}  // namespace
