#include "app/App.h"
#include "app/Options.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures are decoded, made into textures and freed level after level. By default glibc raises
  // its threshold for giving a large block its own mapping each time one such block is freed
  // (up to 32 MB), after which the next levels' pictures come from the heap and their memory is
  // kept by the process once freed, split among the threads' arenas: a fixed threshold gives each
  // of them back to the system as it is freed (a sixth of the peak memory over twelve levels).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  int code = 0;
  auto options = app::ParseOptions(argc, argv, code);
  if (!options) return code;
  return app::Run(*options);
}
