// The libFuzzer entry of one fuzz program: hands every input to the target this program was built
// for (ZV_FUZZ_TARGET_NAME).

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/engine/Log.h"
#include "targets/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zvfuzz::Entry run = [] {
    zv::log::SetStdoutEnabled(false);  // millions of inputs, each with its content errors
    for (const zvfuzz::Target& t : zvfuzz::Targets()) {
      if (std::strcmp(t.name, ZV_FUZZ_TARGET_NAME) == 0) return t.run;
    }
    std::abort();  // a program built for a target that does not exist
  }();
  run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
