#include "engine/idle.h"

#include <optional>

namespace eng {

IdleHandle IdleJobs::add(std::function<bool()> slice, Owner owner) {
  return list_.add(std::move(slice), std::move(owner));
}

void IdleJobs::remove(IdleHandle h) { list_.remove(h); }

int IdleJobs::run(const std::function<bool()>& more) {
  int slices = 0;
  for (;;) {
    std::optional<EntryId> done;
    bool ran = false, out = false;
    // One slice of the oldest live job (a slice may add jobs, or remove
    // this one or others).
    list_.deliver([&](EntryId id, std::function<bool()>& slice) {
      if (!more()) {
        out = true;
        return true;
      }
      ran = true;
      ++slices;
      if (!slice()) done = id;
      return true;
    });
    if (done) list_.remove(*done);
    if (out || !ran) return slices;
  }
}

}  // namespace eng
