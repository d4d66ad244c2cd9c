#pragma once

#include <functional>
#include <memory>

namespace forms {

// What the program makes ready below its windows (the database layer, for one), which this layer
// cannot name: made ready by its construction when the application initializes, and released by
// its destruction in the exit sequence, once every window is gone.
class TLayersBelow {
 public:
  virtual ~TLayersBelow() = default;
};

using LayersBelowStart = std::function<std::unique_ptr<TLayersBelow>()>;

// How TApplication::Initialize makes them ready; the program sets it before its start-up calls.
// Without it, Initialize makes nothing ready.
void SetLayersBelowStart(LayersBelowStart start);
const LayersBelowStart& CurrentLayersBelowStart();

}  // namespace forms
