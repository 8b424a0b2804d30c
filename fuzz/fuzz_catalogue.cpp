// The reader of compiled message catalogues and the plural rules, on one
// input: as a catalogue file, as a plural rule and as a sentence to fill
// in. Besides what the sanitizers catch, a lookup that breaks the reader's
// promises stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "utility/catalogue.h"

namespace {
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "catalogue reader broke its promise: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string problem;
  if (auto c = catalogue::Catalogue::fromBytes(bytes, "xx", problem)) {
    require(c->size() * 16 <= size, "more messages than the file has room for");
    // Lookups of what is there and of what is not.
    for (const char* key : {"Clear", "For grown-ups", "What is %1$s plus %2$s?", ""}) (void)c->tr(key);
    (void)c->tr("number", "seven");
    for (unsigned long n : {0ul, 1ul, 2ul, 5ul, 11ul, 101ul, 4294967295ul}) (void)c->trn("one cup", "%s cups", n);
  } else {
    require(!problem.empty(), "refused without saying why");
  }
  if (auto rule = catalogue::PluralRule::parse(bytes))
    for (unsigned long n : {0ul, 1ul, 2ul, 3ul, 11ul, 100ul, 4294967295ul}) require(rule->formFor(n) < rule->count(), "a form beyond the count");
  (void)catalogue::format(bytes, {"a", "b"});
  return 0;
}
