#pragma once
// The first screen's pictures, decoded on threads of their own from the
// start of the program, while the window opens and the game starts, for
// the first frame to take (SdlBackend::expectPictures, which also has the
// threads make their copies at their own size on the screen once the
// window's size is known). Where no thread can be made (the browser)
// nothing is decoded here, and the first frame decodes them as it would
// have.

#include <memory>
#include <utility>
#include <vector>

#include "engine/backend.h"

namespace eng::sdl {

class Pictures;

class EarlyPictures {
 public:
  // Starts decoding files, full paths with the paths as asked for.
  explicit EarlyPictures(std::vector<Backend::Ahead> files);
  // Waits for the threads; frees what was not taken.
  ~EarlyPictures();
  EarlyPictures(const EarlyPictures&) = delete;
  EarlyPictures& operator=(const EarlyPictures&) = delete;

 private:
  friend class Pictures;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace eng::sdl
