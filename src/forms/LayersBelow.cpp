#include "LayersBelow.h"

namespace forms {
namespace {

// Inside a function, so that a program may set it from a static initialiser of its own.
LayersBelowStart& StartOfLayersBelow() {
  static LayersBelowStart start;
  return start;
}

}  // namespace

void SetLayersBelowStart(LayersBelowStart start) {
  StartOfLayersBelow() = std::move(start);
}

const LayersBelowStart& CurrentLayersBelowStart() {
  return StartOfLayersBelow();
}

}  // namespace forms
